local Account = {}
Account.__index = Account

function Account:deposit(amount) self.balance = self.balance + amount end
function Account:query_balance() return self.balance end

return function(rounds)
  local accounts, sum = {}, 0
  for i = 1, 100 do accounts[i] = setmetatable({ balance = 0 }, Account) end
  for _ = 1, rounds * 400 do
    for i = 1, 100 do
      accounts[i]:deposit(i - 1)
      sum = (sum + accounts[i]:query_balance()) % 1000003
    end
  end
  return sum
end
