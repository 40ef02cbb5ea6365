return function(rounds)
  local sum = 0
  for i = 0, rounds * 200000 - 1 do sum = (sum + i * 3 + i % 8) % 1000003 end
  return sum
end
