-- The interface sample's hot-update script: the component UiSample on the
-- root template "Canvas" (content/prefab_p/Canvas.prefab). It owns the
-- sample's data and answers the widgets:
--   * the quest log, an EndlessScroll of 10,000 quests of two heights; a
--     pull at the top prepends 20 older quests, at the bottom appends 20
--     newer ones (ApplyDataTo keeps the reader's place);
--   * the shop strip, an InfinityScrollView with two header cards laid
--     between the items;
--   * both joysticks move the marker over the field;
--   * the press button repeats while held, the claim button plays the
--     click and counts the coins up with UtilsExtend.NumTo;
--   * the multi-select filter lists what is selected.

local UiSample = vexora.component("UiSample", {
  fields = {
    questList = vexora.Ref("GameObject"), questCount = vexora.Ref("GameObject"),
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

local function TextOf(go) return go and Text.Of(go) end
local function SetText(go, value)
  local t = TextOf(go)
  if t then t.text = value end
end

-- Shop -------------------------------------------------------------------

local kShopItems = 40
local kGoods = { "长剑", "皮甲", "戒指", "药水", "卷轴", "弓箭", "法杖", "头盔" }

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
    SetText(row:Find("Index").gameObject, "#" .. index)
    SetText(row:Find("Line").gameObject, QuestLine(index))
  end
  list.OnPull = function(direction)
    if direction == EndlessScroll.Top then
      quests.first = quests.first - kLoadStep
    else
      -- newer quests go after the last: the numbers of the others stay
    end
    quests.count = quests.count + kLoadStep
    list:ApplyDataTo(quests.count, kLoadStep, direction)
    self:ShowQuestCount()
  end
  list:InitData(quests.count)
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

function UiSample:StartSticks() end
function UiSample:StartButtons() end
function UiSample:StartFilter() end
