local a = {}
for i = 1, 100000 do a[i] = math.random() end
table.sort(a, function(x, y) return x < y end)
print(#a)
