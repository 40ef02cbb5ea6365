return function(rounds)
  local stats = { "strength", "dexterity", "wisdom", "constitution" }
  local players, sum = {}, 0
  for i = 0, 199 do
    players["player" .. i] = { stats = { strength = 10, dexterity = 12, wisdom = 8, constitution = 11 },
                               skills = {}, level = 1 }
  end
  for round = 0, rounds * 25 - 1 do
    for i = 0, 199 do
      local name = "player" .. i
      local stat = stats[(round + i) % 4 + 1]
      players[name].stats[stat] = players[name].stats[stat] + 1
      local skill = "weapon" .. round % 6
      players[name].skills[skill] = (players[name].skills[skill] or 0) + i % 5
      local player = players[name]
      if player.stats.strength + player.stats.dexterity > 40 * player.level then
        player.level = player.level + 1
      end
      sum = (sum + player.level + (player.skills["weapon" .. i % 6] or 0)) % 1000003
    end
  end
  return sum
end
