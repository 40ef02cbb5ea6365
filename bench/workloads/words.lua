return function(rounds)
  local words, seed, sum = {}, 0, 0
  for i = 1, 3000 do
    seed = (seed * 75 + 74) % 65537
    words[i] = "word" .. seed % 500
  end
  for _ = 1, rounds * 30 do
    local counts = {}
    for i = 1, 3000 do
      local word = words[i]
      counts[word] = (counts[word] or 0) + 1
    end
    sum = sum + (counts.word7 or 0) + (counts.word400 or 0)
  end
  return sum
end
