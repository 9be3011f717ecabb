local instances, total, i = {}, 0, 0
while i < 10000 do instances[#instances + 1] = { x = 0, y = 0, depth = 0 }; i = i + 1 end
for r = 1, 100 do
  for _, inst in ipairs(instances) do total = total + 1 end
end
print(total)
