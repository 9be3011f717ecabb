local list, s, r = {}, 0, 0
while r < 40 do
  local i = 0
  while i < 30000 do list[i] = i * 2; i = i + 1 end
  i = 0
  while i < 30000 do s = s + list[i]; i = i + 1 end
  r = r + 1
end
print(s)
