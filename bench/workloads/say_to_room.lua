local Thing = {}
Thing.__index = Thing

local function new_thing() return setmetatable({ heard = 0, inventory = {} }, Thing) end

function Thing:catch_tell(text) self.heard = self.heard + #text end

function Thing:enter(room)
  self.living = true
  self.environment = room
  room.inventory[#room.inventory + 1] = self
end

local function tell_room(room, text, except)
  for _, thing in ipairs(room.inventory) do
    if thing.living and thing ~= except then thing:catch_tell(text) end
  end
end

function Thing:speak(text) tell_room(self.environment, text, self) end

return function(rounds)
  local room, listeners = new_thing(), {}
  for i = 1, 100 do
    listeners[i] = new_thing()
    listeners[i]:enter(room)
  end
  local speaker = new_thing()
  speaker:enter(room)
  for round = 0, rounds * 100 - 1 do
    speaker:speak("The keeper says: round " .. round .. " begins.\n")
    tell_room(room, "A bell rings " .. round % 7 .. " times.\n")
  end
  local sum = 0
  for i = 1, 100 do sum = (sum + listeners[i].heard * i) % 1000003 end
  return sum + speaker.heard
end
