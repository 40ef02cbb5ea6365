local function make(depth, seed)
  if depth == 0 then return { seed % 10 + 1 } end
  return { seed % 3 + 1, make(depth - 1, (seed * 7 + 1) % 1000), make(depth - 1, (seed * 5 + 3) % 1000) }
end

local function weigh(bag)
  if #bag == 1 then return bag[1] end
  return bag[1] + weigh(bag[2]) + weigh(bag[3])
end

local function deepest(bag, wanted, depth)
  if #bag == 1 then return bag[1] == wanted and depth or -1 end
  local left, right = deepest(bag[2], wanted, depth + 1), deepest(bag[3], wanted, depth + 1)
  return left > right and left or right
end

return function(rounds)
  local sum = 0
  for round = 0, rounds * 2 - 1 do
    local bag = make(12, round % 1000)
    sum = (sum + weigh(bag) + deepest(bag, round % 10 + 1, 0)) % 1000003
  end
  return sum
end
