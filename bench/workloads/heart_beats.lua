local Monster = {}
Monster.__index = Monster

function Monster:set_up(n, next)
  self.max_hp = 50 + n % 40
  self.hp = self.max_hp
  self.regen = 1 + math.floor(self.max_hp / 20)
  self.strength = 5 + n % 11
  self.armour = n % 4
  self.foe = next
end

function Monster:hit(damage)
  damage = damage - self.armour
  if damage > 0 then self.hp = self.hp - damage end
  return self.hp
end

function Monster:heart_beat()
  self.beats = self.beats + 1
  if self.hp < self.max_hp then self.hp = self.hp + self.regen end
  if self.hp > self.max_hp then self.hp = self.max_hp end
  local foe = self.foe
  if self.beats % 4 == 0 and foe and foe:hit(self.strength * 2) <= 0 then
    self.kills = self.kills + 1
    foe:set_up(self.kills + self.strength, foe.foe)
  end
end

return function(rounds)
  local monsters = {}
  for i = 1, 300 do monsters[i] = setmetatable({ beats = 0, kills = 0, hp = 0 }, Monster) end
  for i = 1, 300 do monsters[i]:set_up(i - 1, monsters[i % 300 + 1]) end
  for _ = 1, rounds * 40 do
    for i = 1, 300 do monsters[i]:heart_beat() end
  end
  local sum = 0
  for i = 1, 300 do sum = (sum + (monsters[i].kills * 1000 + monsters[i].hp) * i) % 1000003 end
  return sum
end
