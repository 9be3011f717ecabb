local s, i = 0, 0
while i < 1000000 do local r = "k" .. tostring(i); s = s + #r; i = i + 1 end
print(s)
