local m, i = {}, 0
while i < 200000 do m[i] = i; i = i + 1 end
i = 0
while i < 200000 do m[i] = m[i] + 1; i = i + 1 end
local s = 0
i = 0
while i < 200000 do s = s + m[i]; i = i + 1 end
print(s)
