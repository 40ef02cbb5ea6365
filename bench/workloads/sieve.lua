local function count_primes(limit)
  local crossed, count = {}, 0
  for i = 1, limit do crossed[i] = false end
  for i = 2, limit - 1 do
    if not crossed[i] then
      count = count + 1
      for j = i + i, limit - 1, i do crossed[j] = true end
    end
  end
  return count
end

return function(rounds)
  local sum = 0
  for _ = 1, rounds * 20 do sum = sum + count_primes(3000) end
  return sum
end
