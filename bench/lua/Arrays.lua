local list, i = {}, 0
while i < 100000 do list[i] = i; i = i + 1 end
local s = 0
i = 0
while i < 100000 do s = s + list[i]; i = i + 1 end
print(s)
