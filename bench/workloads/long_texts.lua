return function(rounds)
  local items = { "a rusty sword", "an old map", "a leather bag", "three gold coins", "a wooden chest", "a torch" }
  local sum = 0
  for round = 0, rounds * 40 - 1 do
    local parts = { "You are in the great hall of the keep.\n" }
    for i = 0, 59 do
      parts[#parts + 1] = "There is " .. items[(i + round) % 6 + 1] .. " on shelf " .. i .. " here.\n"
    end
    local text = table.concat(parts)
    local lines = {}
    for line in text:gmatch("([^\n]*)\n") do lines[#lines + 1] = line end
    lines[#lines + 1] = ""
    text = table.concat(lines, " ")
    sum = (sum + #text + #lines + text:byte(round % 100 + 1)) % 1000003
  end
  return sum
end
