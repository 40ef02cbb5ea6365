local function member(value, list)
  for i = 1, #list do
    if list[i] == value then return i - 1 end
  end
  return -1
end

return function(rounds)
  local ids, sum = {}, 0
  for i = 0, 59 do ids[i + 1] = "item" .. i * 7 end
  local wanted = { "item0", "item203", "item413", "sword", "item140", "item7", "shield", "item301" }
  for round = 0, rounds * 400 - 1 do
    for i = 1, #wanted do
      local found = member(wanted[i], ids)
      sum = sum + (found >= 0 and found or 1)
    end
    sum = (sum + member("item" .. round % 420, ids) + 2) % 1000003
  end
  return sum
end
