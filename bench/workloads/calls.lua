local function fibonacci(n)
  if n < 2 then return n end
  return fibonacci(n - 1) + fibonacci(n - 2)
end

return function(rounds)
  local sum = 0
  for _ = 1, rounds do sum = sum + fibonacci(23) end
  return sum
end
