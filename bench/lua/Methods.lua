local o = { v = 0 }
function o.add(self, n) self.v = self.v + n end
local i = 0
while i < 1000000 do o:add(i); i = i + 1 end
print(o.v)
