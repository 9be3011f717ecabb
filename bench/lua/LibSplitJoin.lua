local a = "lorem,ipsum,dolor,sit,amet,"
for i = 1, 15 do a = a .. a end
local pieces = {}
for piece in (a .. ","):gmatch("([^,]*),") do pieces[#pieces + 1] = piece end
print(#table.concat(pieces, ","))
