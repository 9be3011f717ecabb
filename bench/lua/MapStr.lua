local m, i = {}, 0
while i < 200000 do m["k" .. tostring(i)] = i; i = i + 1 end
local s = 0
i = 0
while i < 200000 do s = s + m["k" .. tostring(i)]; i = i + 1 end
print(s)
