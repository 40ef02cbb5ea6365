local function make(n)
  local skills = {}
  for i = 0, 19 do skills["skill" .. i] = i * n % 100 end
  return {
    name = "adventurer" .. n, level = n % 30, experience = n * 1234,
    stats = { strength = 10 + n % 7, dexterity = 12, wisdom = 8 + n % 3, constitution = 11 },
    skills = skills,
    inventory = { "a rusty sword", "an old map", "a leather bag with \"three\" coins", "a torch" },
  }
end

local function serialise(value, out)
  if type(value) == "table" then
    out[#out + 1] = "{"
    for key, item in pairs(value) do
      out[#out + 1] = "["
      serialise(key, out)
      out[#out + 1] = "]="
      serialise(item, out)
      out[#out + 1] = ","
    end
    out[#out + 1] = "}"
  elseif type(value) == "string" then
    out[#out + 1] = string.format("%q", value)
  else
    out[#out + 1] = tostring(value)
  end
end

local function save(player, file)
  local out = { "return " }
  serialise(player, out)
  local handle = assert(io.open(file, "w"))
  handle:write(table.concat(out), "\n")
  handle:close()
end

local function restore(file) return dofile(file) end

local function score(p)
  return #p.name + p.level + p.experience % 1000 + p.stats.strength + p.skills.skill7 + #p.inventory[3]
end

return function(rounds)
  local file, sum = os.tmpname(), 0
  for round = 0, rounds * 20 - 1 do
    save(make(round), file)
    sum = (sum + score(restore(file))) % 1000003
  end
  os.remove(file)
  return sum
end
