local function by_level(left, right)
  if left[2] ~= right[2] then return left[2] > right[2] end
  return left[1] < right[1]
end

return function(rounds)
  local syllables = { "ka", "ri", "do", "an", "mel", "tho", "gar", "wen", "sil", "bor", "ith", "ul" }
  local seed, sum = 0, 0
  for _ = 1, rounds do
    local names, players = {}, {}
    for i = 1, 300 do
      seed = (seed * 75 + 74) % 65537
      local name = syllables[seed % 12 + 1] .. syllables[math.floor(seed / 12) % 12 + 1]
        .. syllables[math.floor(seed / 144) % 12 + 1]
      names[i] = name:sub(1, 1):upper() .. name:sub(2) .. (i - 1)
      players[i] = { names[i], seed % 50 }
    end
    table.sort(names)
    sum = (sum + #names[1] * 7 + #names[151] + names[300]:byte(2)) % 1000003
    table.sort(players, by_level)
    sum = (sum + players[1][2] * 3 + #players[1][1] + players[300][1]:byte(1)) % 1000003
  end
  return sum
end
