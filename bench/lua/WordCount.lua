local m, size, s = {}, 0, 0
local i = 0
while i < 60000 do
  local line = "wé" .. tostring((i * 7) % 101) .. " x" .. tostring((i * 13) % 37) .. " wé" .. tostring(i % 11) .. " "
  local p = string.find(line, " ", 1, true)
  while p do
    local w = string.sub(line, 1, p - 1)
    line = string.sub(line, p + 1)
    if string.sub(w, 2, 3) == "é" then s = s + 1 end
    if m[w] ~= nil then m[w] = m[w] + 1 else m[w] = 1; size = size + 1 end
    p = string.find(line, " ", 1, true)
  end
  i = i + 1
end
print(tostring(size) .. " " .. tostring(s))
