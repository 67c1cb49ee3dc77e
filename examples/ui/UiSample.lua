-- The interface sample's hot-update script: the component UiSample on the
-- root template "Canvas" (content/prefab_p/Canvas.prefab). It owns the
-- sample's data and answers the widgets:
--   * the quest log, an EndlessScroll of 10,000 quests of two heights; a
--     pull at the top prepends 20 older quests, at the bottom appends 20
--     newer ones (ApplyDataTo keeps the reader's place); two buttons glide
--     to the ends;
--   * the shop strip, an InfinityScrollView with two header cards laid
--     between the items;
--   * both joysticks move the marker over the field;
--   * the press button repeats while held, the claim button plays the
--     click and counts the coins up with UtilsExtend.NumTo;
--   * the multi-select filter lists what is selected.

local UiSample = vexora.component("UiSample", {
  fields = {
    questList = vexora.Ref("GameObject"), questCount = vexora.Ref("GameObject"),
    toTop = vexora.Ref("GameObject"), toBottom = vexora.Ref("GameObject"),
    shopList = vexora.Ref("GameObject"),
    field = vexora.Ref("GameObject"), marker = vexora.Ref("GameObject"),
    moveStick = vexora.Ref("GameObject"), staticStick = vexora.Ref("GameObject"),
    direction = vexora.Ref("GameObject"),
    filter = vexora.Ref("GameObject"), selected = vexora.Ref("GameObject"),
    pressButton = vexora.Ref("GameObject"), pressCount = vexora.Ref("GameObject"),
    claimButton = vexora.Ref("GameObject"), coins = vexora.Ref("GameObject"),
  },
})

-- Quests ---------------------------------------------------------------

local kQuests = 10000
local kLoadStep = 20           -- quests a pull loads
local kShortRow, kTallRow = 76, 112

local kTasks = {
  "击败山贼头目", "采集月光草 ×5", "护送商队前往青石镇", "修复古老的石碑",
  "调查废弃矿洞", "向铁匠交付精铁 ×3", "寻找走失的小猫", "驱逐田间的野猪",
  "点燃烽火台", "为村长送信", "收集狼牙 ×8", "清理地下水道",
}
local kRewards = { "奖励：金币 ×200", "奖励：经验 ×500", "奖励：强化石 ×2", "奖励：体力药水 ×3" }

-- The quest at list index i is number first + i; numbers keep their rows'
-- heights and texts however many quests are loaded before them.
local quests = { first = 5001, count = kQuests }

local function QuestNumber(i) return quests.first + i end
local function QuestHeight(i) return QuestNumber(i) % 2 == 0 and kTallRow or kShortRow end
local function QuestLine(i)
  local n = QuestNumber(i)
  local line = "任务 " .. n .. " · " .. kTasks[n % #kTasks + 1]
  if QuestHeight(i) == kTallRow then line = line .. "\n" .. kRewards[n % #kRewards + 1] end
  return line
end

-- Shop -------------------------------------------------------------------

local kShopItems = 40
local kGoods = { "长剑", "皮甲", "戒指", "药水", "卷轴", "弓箭", "法杖", "头盔" }

-- Helpers ----------------------------------------------------------------

local function SetText(go, value)
  local t = go and Text.Of(go)
  if t then t.text = value end
end

-- The widget on an object, or nil (with a warning) when this build has no
-- bindings for it: the rest of the panel still runs.
local function Widget(class, className, go)
  if class == nil or go == nil then
    Log.Warning("UiSample: no " .. className .. " for the scripts in this build")
    return nil
  end
  return class.Get(go)
end

function UiSample:Start()
  self:StartQuestLog()
  self:StartShop()
  self:StartSticks()
  self:StartButtons()
  self:StartFilter()
end

function UiSample:ShowQuestCount()
  SetText(self.questCount, "共 " .. UtilsExtend.NumSplit(quests.count) .. " 条")
end

function UiSample:StartQuestLog()
  local list = Widget(EndlessScroll, "EndlessScroll", self.questList)
  self:ShowQuestCount()
  if list == nil then return end
  list.OnHeight = QuestHeight
  list.OnFill = function(index, view)
    local row = view.transform
    row:Find("Tall").gameObject:SetActive(QuestHeight(index) == kTallRow)
    SetText(row:Find("Index").gameObject, "#" .. index)
    SetText(row:Find("Line").gameObject, QuestLine(index))
  end
  list.OnPull = function(direction)
    -- Older quests come before the first, so the first number moves down;
    -- newer ones after the last leave every number where it is.
    if direction == EndlessScroll.Top then quests.first = quests.first - kLoadStep end
    quests.count = quests.count + kLoadStep
    list:ApplyDataTo(quests.count, kLoadStep, direction)
    -- The pull's own motion would carry the list on past the kept place.
    ScrollRect.Of(self.questList):StopMovement()
    self:ShowQuestCount()
  end
  list:InitData(quests.count)
  -- The ends are a million pixels apart: two buttons glide there.
  Button.Of(self.toTop):AddListener(function() list:MoveToSide(EndlessScroll.Top) end)
  Button.Of(self.toBottom):AddListener(function() list:MoveToSide(EndlessScroll.Bottom) end)
end

function UiSample:StartShop()
  local shop = Widget(InfinityScrollView, "InfinityScrollView", self.shopList)
  if shop == nil then return end
  shop:SetOnFill(function(view, index)
    local card = view.transform
    SetText(card:Find("Name").gameObject, kGoods[index % #kGoods + 1] .. " " .. (index + 1))
    SetText(card:Find("Price").gameObject, UtilsExtend.NumSplit(120 + (index * 37) % 900) .. " 金")
  end)
  shop:Setup(kShopItems)
end

-- Sticks ---------------------------------------------------------------

local kMarkerSpeed = 260       -- canvas units a second at full tilt
local kSteps = {
  ["1,0"] = "右 →", ["1,1"] = "右上 ↗", ["0,1"] = "上 ↑", ["-1,1"] = "左上 ↖",
  ["-1,0"] = "左 ←", ["-1,-1"] = "左下 ↙", ["0,-1"] = "下 ↓", ["1,-1"] = "右下 ↘",
}

function UiSample:StartSticks()
  self.heading = { x = 0, y = 0 }
  local function Wire(stick, name)
    if stick == nil then return end
    stick.dragDirection = function(x, y) self.heading = { x = x, y = y } end
    stick.onDraging = function(angle)
      local sx, sy = MoveStickExtend_.AngleSpliter(angle)
      SetText(self.direction, string.format("方向：%s  %s  %.0f°", kSteps[sx .. "," .. sy] or "", name, angle))
    end
    stick.onEndDrag = function()
      self.heading = { x = 0, y = 0 }
      SetText(self.direction, "方向：—")
    end
  end
  Wire(Widget(MoveStick, "MoveStick", self.moveStick), "浮动摇杆")
  Wire(Widget(StaticMoveStick, "StaticMoveStick", self.staticStick), "固定摇杆")
end

function UiSample:Update()
  self:MoveMarker()
  self:ShowSelection()
end

-- The marker moves with the stick that is held, inside the field.
function UiSample:MoveMarker()
  local h = self.heading
  if h == nil or (h.x == 0 and h.y == 0) then return end
  local marker, field = RectTransform.Of(self.marker), RectTransform.Of(self.field)
  local _, _, w, fh = field:GetRect()
  local mx, my = marker:GetAnchoredPosition()
  local step = kMarkerSpeed * Time.deltaTime
  local limitX, limitY = w / 2 - 24, fh / 2 - 24
  mx = math.max(-limitX, math.min(limitX, mx + h.x * step))
  my = math.max(-limitY, math.min(limitY, my + h.y * step))
  marker:SetAnchoredPosition(mx, my)
end

-- Buttons --------------------------------------------------------------

local kClaim = 1000

function UiSample:StartButtons()
  self.presses, self.coinsValue = 0, 0
  local press = Widget(BtnPress, "BtnPress", self.pressButton)
  if press then
    press:OnPressStart(function()
      self.presses = self.presses + 1
      SetText(self.pressCount, "连发 " .. UtilsExtend.NumSplit(self.presses) .. " 次")
    end, 100)
  end
  -- BtnClickEvent on the button plays the click and punches it; the claim
  -- itself is the button's own click.
  Button.Of(self.claimButton):AddListener(function()
    self.coinsValue = self.coinsValue + kClaim
    UtilsExtend.NumTo(Text.Of(self.coins), self.coinsValue, 0.8)
  end)
end

-- Filter ---------------------------------------------------------------

local kKinds = 4               -- the options after "全选"

-- The filter keeps its choice in the tool's myValues; the line under it
-- follows it.
function UiSample:StartFilter()
  self.filterTool = Widget(MultiSelectEventTool, "MultiSelectEventTool", self.filter)
  self.shownSelection = nil
end

function UiSample:ShowSelection()
  if self.filterTool == nil then return end
  local values = self.filterTool.myValues
  local key = table.concat(values, "、")
  if key == self.shownSelection then return end
  self.shownSelection = key
  local line
  if #values == 0 then
    line = "已选：无"
  elseif #values == kKinds then
    line = "已选：全部"
  else
    line = "已选：" .. key
  end
  SetText(self.selected, line)
end
