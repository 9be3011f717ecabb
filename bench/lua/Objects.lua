local insts, prev, total = {}, nil, 0
local i = 0
while i < 2000 do
  local o = { x = (i * 37) % 640, y = (i * 53) % 480, hspd = i % 5 - 2, vspd = i % 3 - 1, hp = 1000, target = prev }
  insts[#insts + 1] = o
  prev = o
  i = i + 1
end
for _, o in ipairs(insts) do if o.target == nil then o.target = prev end end
local t = 0
while t < 500 do
  for _, o in ipairs(insts) do
    o.x = o.x + o.hspd
    o.y = o.y + o.vspd
    if o.x < 0 or o.x > 640 then o.hspd = -o.hspd end
    if o.y < 0 or o.y > 480 then o.vspd = -o.vspd end
  end
  for _, o in ipairs(insts) do
    o.hp = o.hp - 1
    if o.target.x > o.x then total = total + o.target.y end
  end
  t = t + 1
end
print(total)
