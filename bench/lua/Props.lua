local o = { x = 0 }
local i = 0
while i < 1000000 do o.x = o.x + i; i = i + 1 end
print(o.x)
