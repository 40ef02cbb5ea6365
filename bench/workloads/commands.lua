local function look(rest) return rest and #rest or 1 end

local function get(rest)
  local thing, place = rest:match("^(.-) from (.*)$")
  if thing then return #thing * 3 + #place end
  return #rest
end

local function talk(rest)
  local words = 0
  for _ in rest:gmatch("[^ ]+") do words = words + 1 end
  return words
end

local directions = { north = 0, south = 1, east = 2, west = 3, up = 4, down = 5 }
local function go(rest) return (directions[rest] or -1) + 2 end

local function give(rest)
  local amount, whom = rest:match("^(%d+) coins to (.*)$")
  if amount then return tonumber(amount) % 13 + #whom end
  return 0
end

return function(rounds)
  local actions = { look = look, get = get, say = talk, go = go, give = give, l = look }
  local sum = 0
  for round = 0, rounds * 700 - 1 do
    local lines = { "look", "get sword from chest", "say hello there, my old friend", "go north", "l at the map",
                    "give " .. round % 100 .. " coins to the keeper", "go up", "dance with the keeper" }
    for i = 1, #lines do
      local verb, rest = lines[i]:match("^(.-) (.*)$")
      if not verb then verb = lines[i] end
      local action = actions[verb]
      if action then sum = sum + action(rest) else sum = sum - 1 end
    end
  end
  return sum
end
