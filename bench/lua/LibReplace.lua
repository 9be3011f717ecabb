local a = "lorem,ipsum,dolor,sit,amet,"
for i = 1, 15 do a = a .. a end
print(#(a:gsub("[aeiou]+", "#")))
