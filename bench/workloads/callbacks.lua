local function map(list, change)
  local result = {}
  for i = 1, #list do result[i] = change(list[i]) end
  return result
end

local function filter(list, wanted)
  local result = {}
  for i = 1, #list do
    if wanted(list[i]) then result[#result + 1] = list[i] end
  end
  return result
end

local function is_less(left, right) return left < right end
local function tripled(n) return n * 3 end
local function is_odd(n) return n % 2 == 1 end

return function(rounds)
  local numbers, seed, sum = {}, 0, 0
  for _ = 1, rounds * 5 do
    for i = 1, 1000 do
      seed = (seed * 75 + 74) % 65537
      numbers[i] = seed
    end
    local result = filter(map(numbers, tripled), is_odd)
    table.sort(result, is_less)
    sum = sum + result[1] + result[math.floor(#result / 2) + 1]
  end
  return sum
end
