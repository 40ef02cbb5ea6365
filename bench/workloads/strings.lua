return function(rounds)
  local sum = 0
  for i = 0, rounds * 1500 - 1 do
    local line = "give " .. i .. " coins to the old keeper number " .. i % 10
    local words = {}
    for word in line:gmatch("[^ ]+") do words[#words + 1] = word end
    line = table.concat(words, "_")
    sum = sum + #words + #line:sub(6, 15)
    local amount, name = line:match("^give_(%d+)_(.-)_to")
    if amount then sum = sum + tonumber(amount) % 7 + #name end
    for j = 1, 10 do sum = sum + line:byte(j) % 2 end
  end
  return sum
end
