-- The map sample's hot-update assembly. The root object "Canvas"
-- (prefab_p/Canvas, examples/map/Canvas.prefab) carries MapGame.
--
-- MapGame sets the follow camera's map bounds, gives the hero its walking
-- frames and placement files from the bundle map_p, lays the route on the
-- minimap and, each frame, walks the hero with the arrow keys: the frames
-- follow the direction, walking left flips the hero, the minimap dot
-- follows.

local MapGame = vexora.component("MapGame", {
  fields = { speed = 3 },
})

local KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT = 273, 274, 275, 276
-- The map: 32 x 18 world units around the origin.
local MAP_MIN_X, MAP_MIN_Y, MAP_MAX_X, MAP_MAX_Y = -16, -9, 16, 9
-- Seconds per walking frame.
local FRAME_TIME = 0.12
-- Minimap pixels per world unit.
local MINIMAP_SCALE = 8
-- From the tree by the pond to the camp fire, then along the road and the
-- lane to the house.
local ROUTE = { { -12.5, -3.4 }, { -3, -2.3 }, { -3, -1 }, { 6, -1 }, { 6, 0.4 } }

local function sortedByName(list)
  table.sort(list, function(a, b) return a.name < b.name end)
  return list
end

-- The hero's frames by key "walk_<direction>", from the sprites named
-- hero_walk_<direction>_<n>.
local function heroFrames()
  local frames = {}
  for _, sprite in ipairs(sortedByName(HUResources.LoadAllAssets("map_p", "Sprite") or {})) do
    local direction = string.match(sprite.name, "^hero_walk_(%a+)_%d+$")
    if direction then
      local key = "walk_" .. direction
      frames[key] = frames[key] or {}
      table.insert(frames[key], sprite)
    end
  end
  return frames
end

function MapGame:Start()
  LookAt.SetMinSize(MAP_MIN_X, MAP_MIN_Y)
  LookAt.SetMaxSize(MAP_MAX_X, MAP_MAX_Y)
  LookAt.Flash()

  self.hero = GameObject.Find("Hero").transform
  self.anim = VorAnimation.Get(GameObject.Find("Body"))
  local places = HUResources.LoadAllAssets("map_p", "TextAsset") or {}
  self.anim:SetPlacement(table.unpack(places))
  local count = 0
  self.frames = heroFrames()
  for key, sprites in pairs(self.frames) do
    self.anim:SetFrames(key, table.unpack(sprites))
    count = count + #sprites
  end
  Log.Debug("map: " .. count .. " hero frames, " .. #places .. " placements")
  self.facing = "down"
  self.walking = false
  self:Stand()

  local canvas = self.transform
  self.dot = RectTransform.Of(canvas:Find("Minimap/Field/HeroDot").gameObject)
  local route = canvas:Find("Minimap/Field/Route")
  for i = 1, #ROUTE - 1 do
    local leg = RootMark.Get(route:Find("Leg" .. i).gameObject)
    local a, b = ROUTE[i], ROUTE[i + 1]
    leg:SetStartPoint(a[1] * MINIMAP_SCALE, a[2] * MINIMAP_SCALE)
    leg:SetEndPoint(b[1] * MINIMAP_SCALE, b[2] * MINIMAP_SCALE)
    leg:FlashPosition()
  end
end

-- The first frame of the current direction, placed, not stepping.
function MapGame:Stand()
  self.anim:SetMode(1)
  self.anim:SetSprite(self.frames["walk_" .. self.facing][1])
end

function MapGame:Walk(facing)
  if not self.walking then
    self.anim:SetMode(0)
    self.walking = true
  end
  self.facing = facing
  self.anim:Play(FRAME_TIME, "walk_" .. facing)
end

local function clamp(v, lo, hi)
  if v < lo then return lo end
  if v > hi then return hi end
  return v
end

function MapGame:Update()
  local dx, dy = 0, 0
  if Input.GetKey(KEY_LEFT) then dx = dx - 1 end
  if Input.GetKey(KEY_RIGHT) then dx = dx + 1 end
  if Input.GetKey(KEY_UP) then dy = dy + 1 end
  if Input.GetKey(KEY_DOWN) then dy = dy - 1 end
  if dx == 0 and dy == 0 then
    if self.walking then
      self.walking = false
      self:Stand()
    end
    return
  end
  local step = self.speed * Time.deltaTime / math.sqrt(dx * dx + dy * dy)
  local p = self.hero.position
  -- Half a unit of margin keeps the hero's frame inside the map.
  local x = clamp(p.x + dx * step, MAP_MIN_X + 0.5, MAP_MAX_X - 0.5)
  local y = clamp(p.y + dy * step, MAP_MIN_Y + 0.2, MAP_MAX_Y - 0.8)
  self.hero.position = { x = x, y = y, z = 0 }
  if dx ~= 0 then
    self.anim:SetHorizontalFlipPic(dx < 0)
    self:Walk("side")
  else
    self:Walk(dy > 0 and "up" or "down")
  end
  self.dot:SetAnchoredPosition(x * MINIMAP_SCALE, y * MINIMAP_SCALE)
end
