local function add3(a, b, c) return a + b - c end
local s, i = 0, 0
while i < 1000000 do s = add3(s, i, 1); i = i + 1 end
print(s)
