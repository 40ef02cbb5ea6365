local function count(lines, pattern)
  local n = 0
  for i = 1, #lines do
    if lines[i]:find(pattern) then n = n + 1 end
  end
  return n
end

return function(rounds)
  local lines, sum = {}, 0
  for i = 0, 199 do
    lines[i + 1] = (i % 3 ~= 0 and "keeper" or "Guard") .. " says: I have " .. i * 13 % 97 .. " coins"
      .. (i % 5 ~= 0 and "." or " of gold.")
  end
  for _ = 1, rounds * 3 do
    sum = sum + count(lines, "^%l+ says:")
    sum = sum + count(lines, "%d%d coins of gold")
    sum = sum + count(lines, "have 4")
  end
  return sum
end
