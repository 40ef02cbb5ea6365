return function(rounds)
  local sum = 0
  for i = 0, rounds * 6000 - 1 do
    sum = sum + #string.format("%-12s has %5d points (%x) and says %s.", "somebody", i, i, "hello")
  end
  return sum
end
