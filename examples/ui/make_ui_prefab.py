#!/usr/bin/env python3
"""Writes the interface sample's root template, content/prefab_p/Canvas.prefab:
a 1280x720 panel with a recycling quest list, a shop strip with header
cards, a field with a marker and two joysticks, a multi-select dropdown, a
press button, a click button and a coin counter. The template form refers to
objects by their depth-first index; here they are named by path and the
indexes are worked out when the file is written. Run it after changing the
layout; the file is kept in the repository."""
import json
from pathlib import Path

OUT = Path(__file__).resolve().parent / "content" / "prefab_p" / "Canvas.prefab"

GOLD = [1, 0.86, 0.52, 1]
INK = [0.95, 0.94, 1, 1]
DIM = [0.78, 0.76, 0.9, 0.9]

# Centre alignments of TextAnchor.
LEFT, CENTER, RIGHT = 3, 4, 5


class Ref:
    """A reference by object path (names from the root, "/"-separated),
    optionally to one of its components by type name."""

    def __init__(self, path, component=None):
        self.path, self.component = path, component


def node(name, rect=None, comps=(), children=(), active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["transform"] = {"type": "RectTransform", "fields": rect or {}}
    n["components"] = [c for c in comps if c]
    n["children"] = list(children)
    return n


def box(x, y, w, h):
    """A rectangle by its top-left corner in the parent (y grows downwards)."""
    return {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [x, -y],
            "sizeDelta": [w, h]}


def centred(x, y, w, h):
    """A rectangle whose centre is at (x, y) from the parent's top-left."""
    return {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5], "anchoredPosition": [x, -y],
            "sizeDelta": [w, h]}


def stretch(inset=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}


def image(sprite=None, color=None, sliced=True, raycast=False):
    f = {"raycastTarget": raycast}
    if sprite:
        f["spritePath"] = sprite
        if sliced:
            f["type"] = 1
    if color:
        f["color"] = color
    return {"type": "Image", "fields": f}


def text(value, size, color=INK, align=CENTER):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


def label(name, rect, value, size, color=INK, align=CENTER):
    return node(name, rect, [text(value, size, color, align)])


def panel(name, rect, title, children):
    return node(name, rect, [image("boot/panel")],
                [label("Title", box(20, 10, 400, 36), title, 24, GOLD, LEFT), *children])


def button(name, rect, caption, sprite="boot/button_ok", color=(0.25, 0.14, 0.04, 1), extra=(), size=22):
    return node(name, rect, [image(sprite, raycast=True), {"type": "Button"}, *extra],
                [label("Text", stretch(), caption, size, list(color))])


def scroll_view(parent, name, rect, horizontal, template, extra_children=(), widget=None):
    """A scroll view whose viewport's first child is the content: the shape
    both recycling lists sit on. The item template lies beside the viewport,
    hidden."""
    content = ({"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]} if horizontal else
               {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]})
    return node(name, rect, [
        {"type": "ScrollRect", "fields": {
            "content": Ref(f"{parent}/{name}/Viewport/Content", "RectTransform"),
            "viewport": Ref(f"{parent}/{name}/Viewport", "RectTransform"),
            "horizontal": horizontal, "vertical": not horizontal, "movementType": 1, "elasticity": 0.1,
            "inertia": True, "decelerationRate": 0.135}},
        widget,
    ], [
        node("Viewport", stretch(), [image(color=[0, 0, 0, 0.18], raycast=True), {"type": "Mask"}],
             [node("Content", content), *extra_children]),
        template,
    ])


def quest_panel():
    row = node("Row", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
               [image("sample/row_a")], [
                   # the tall rows' warmer tint, shown by the script
                   node("Tall", stretch(), [image("sample/row_b")], active=False),
                   label("Index", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                   "anchoredPosition": [14, 0], "sizeDelta": [96, -8]}, "#0", 24, GOLD, LEFT),
                   label("Line", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                  "anchoredPosition": [110, 0], "sizeDelta": [-124, -8]}, "", 20, INK, LEFT),
               ], active=False)
    return panel("QuestPanel", box(24, 84, 440, 612), "任务日志", [
        label("Count", box(220, 14, 200, 30), "共 0 条", 18, DIM, RIGHT),
        scroll_view("QuestPanel", "QuestList", box(16, 56, 408, 508), False, row, widget={
            "type": "EndlessScroll", "fields": {
                "Template": Ref("QuestPanel/QuestList/Row"), "Type": 0,
                "TopPadding": 8, "BottomPadding": 8, "ItemSpacing": 6,
                "TopPullLabel": "下拉加载更早的任务", "TopReleaseLabel": "松开加载更多",
                "BottomPullLabel": "上拉加载更新的任务", "BottomReleaseLabel": "松开加载更多",
                "IsPullTop": True, "IsPullBottom": True, "LabelOffset": 40, "PullValue": 2}}),
        label("Hint", box(16, 572, 250, 30), "拖过两端松手，加载更多", 16, DIM, LEFT),
        # glides to either end (EndlessScroll.MoveToSide)
        button("ToTop", box(268, 570, 74, 32), "顶部", "boot/button_cancel", INK, size=18),
        button("ToBottom", box(350, 570, 74, 32), "底部", "boot/button_cancel", INK, size=18),
    ])


def shop_panel():
    card = node("Card", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [112, 112]},
                [image("sample/card")], [
                    label("Name", box(0, 16, 112, 40), "", 22, INK, CENTER),
                    label("Price", box(0, 62, 112, 32), "", 18, GOLD, CENTER),
                ], active=False)

    def header(name, caption):
        return node(name, {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [112, 112]},
                    [image("sample/card_header")], [label("Text", stretch(8), caption, 24, [0.25, 0.14, 0.04, 1])])

    return panel("ShopPanel", box(488, 84, 768, 196), "商店推荐", [
        label("Tip", box(420, 14, 330, 30), "左右拖动浏览", 18, DIM, RIGHT),
        scroll_view("ShopPanel", "ShopList", box(16, 56, 736, 124), True, card,
                    [header("HeaderNew", "新品上架"), header("HeaderHot", "限时特惠")],
                    widget={"type": "InfinityScrollView", "fields": {
                        "template": Ref("ShopPanel/ShopList/Card"), "type": 1, "horizontalType": 0,
                        "locationType": 0, "itemGap": 12, "extraContentLength": 12,
                        # the headers sit before the first item and before the seventh
                        "list_skip_Index": [0, 6],
                        "list_skip_Object": [Ref("ShopPanel/ShopList/Viewport/HeaderNew"),
                                             Ref("ShopPanel/ShopList/Viewport/HeaderHot")]}}),
    ])


def field_panel():
    ring = [image("sample/stick_ring", sliced=False, raycast=True)]
    knob = node("Knob", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [56, 56]},
                [image("sample/stick_knob", sliced=False)])
    return panel("FieldPanel", box(488, 296, 520, 400), "摇杆控制", [
        # pivot at the centre, where the floating stick is anchored: the
        # stick's base is placed in the field's local space
        node("Field", centred(16 + 170, 56 + 148, 340, 296), [image("sample/field", raycast=True)], [
            label("Tip", box(0, 8, 340, 28), "在此区域按下拖动：浮动摇杆", 16, DIM, CENTER),
            node("Marker", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [40, 40]},
                 [image("sample/marker", sliced=False)]),
            node("MoveStick", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [128, 128]},
                 [*ring, {"type": "MoveStick"}], [knob]),
        ]),
        label("StaticTip", box(372, 64, 132, 52), "固定摇杆", 18, DIM, CENTER),
        node("StaticStick", centred(438, 190, 128, 128), [*ring, {"type": "StaticMoveStick"}], [knob]),
        label("Direction", box(16, 360, 488, 30), "方向：—", 20, INK, LEFT),
    ])


def side_panel():
    item = node("Item", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40]},
                [image(color=[0.16, 0.13, 0.24, 1], raycast=True),
                 {"type": "Toggle", "fields": {"targetGraphic": Ref("SidePanel/Filter/Template/Content/Item", "Image"),
                                               "graphic": Ref("SidePanel/Filter/Template/Content/Item/Check", "Image")}},
                 {"type": "MultiSelectDropdownToggleTool", "fields": {
                     "multiSelectEventTool": Ref("SidePanel/Filter", "MultiSelectEventTool"),
                     "multiSelectToggle": Ref("SidePanel/Filter/Template/Content/Item", "Toggle"),
                     "multiSelectDropdown": Ref("SidePanel/Filter", "Dropdown")}}],
                [node("Box", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [20, 0],
                              "sizeDelta": [22, 22]}, [image(color=[0.05, 0.04, 0.1, 1])]),
                 node("Check", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [20, 0],
                                "sizeDelta": [14, 14]}, [image(color=GOLD)]),
                 label("Label", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                 "anchoredPosition": [40, 0], "sizeDelta": [-48, 0]}, "Toggle", 20, INK, LEFT)])
    template = node("Template", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                 "anchoredPosition": [0, -2], "sizeDelta": [0, 200]},
                    [image("boot/bar_frame", raycast=True)],
                    [node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                      "sizeDelta": [-8, 200], "anchoredPosition": [0, -4]}, [], [item])],
                    active=False)
    dropdown = node("Filter", box(16, 56, 200, 44), [
        image("boot/bar_frame", raycast=True),
        {"type": "Dropdown", "fields": {"template": Ref("SidePanel/Filter/Template", "RectTransform"),
                                        "captionText": Ref("SidePanel/Filter/Caption", "Text"),
                                        "options": ["全选", "武器", "防具", "饰品", "药水"]}},
        {"type": "MultiSelectEventTool", "fields": {"myValues": ["武器", "防具", "饰品", "药水"],
                                                    "multiSelectDropdown": Ref("SidePanel/Filter", "Dropdown")}},
    ], [label("Caption", stretch(), "多选", 22, INK, CENTER), template])
    return panel("SidePanel", box(1024, 296, 232, 400), "操作", [
        dropdown,
        label("Selected", box(16, 104, 200, 56), "已选：全部", 18, DIM, LEFT),
        button("PressButton", box(16, 168, 200, 56), "按住连发", extra=[{"type": "BtnPress", "fields": {"gapMills": 100}}]),
        label("PressCount", box(16, 226, 200, 28), "连发 0 次", 18, DIM, CENTER),
        button("ClaimButton", box(16, 262, 200, 56), "领取 1,000 金币", extra=[{"type": "BtnClickEvent", "fields": {
            # the click of examples/content/ui_p/sounds, in the resources (sounds/ links to it)
            "clickSound": "sounds/click",
            # after each click: the tip goes, the thanks show
            "dic": [{"key": Ref("SidePanel/ClaimTip"), "value": False}, {"key": Ref("SidePanel/ClaimDone"), "value": True}]}}]),
        label("ClaimTip", box(16, 322, 200, 56), "点击有音效与弹跳", 16, DIM, CENTER),
        node("ClaimDone", box(16, 322, 200, 56), [text("已领取，金币增加中…", 16, GOLD, CENTER)], active=False),
    ])


def root():
    return {
        "name": "Canvas", "layer": 5,
        "transform": {"type": "RectTransform"},
        "components": [
            {"type": "Canvas", "fields": {"renderMode": 0}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                                "matchWidthOrHeight": 0.5}},
            {"type": "GraphicRaycaster"},
            {"type": "UiSample", "fields": {
                "questList": Ref("QuestPanel/QuestList"), "questCount": Ref("QuestPanel/Count"),
                "toTop": Ref("QuestPanel/ToTop"), "toBottom": Ref("QuestPanel/ToBottom"),
                "shopList": Ref("ShopPanel/ShopList"),
                "field": Ref("FieldPanel/Field"), "marker": Ref("FieldPanel/Field/Marker"),
                "moveStick": Ref("FieldPanel/Field/MoveStick"), "staticStick": Ref("FieldPanel/StaticStick"),
                "direction": Ref("FieldPanel/Direction"),
                "filter": Ref("SidePanel/Filter"), "selected": Ref("SidePanel/Selected"),
                "pressButton": Ref("SidePanel/PressButton"), "pressCount": Ref("SidePanel/PressCount"),
                "claimButton": Ref("SidePanel/ClaimButton"), "coins": Ref("TopBar/Coins"),
            }},
        ],
        "children": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            node("Shade", stretch(), [image(color=[0.03, 0.03, 0.08, 0.55])]),
            node("TopBar", box(0, 0, 1280, 64), [image(color=[0.07, 0.06, 0.13, 0.94])], [
                label("Title", box(28, 0, 600, 64), "冒险者营地 · 界面示例", 30, GOLD, LEFT),
                label("CoinsCaption", box(900, 0, 120, 64), "金币", 24, DIM, RIGHT),
                label("Coins", box(1030, 0, 220, 64), "0", 30, GOLD, RIGHT),
            ]),
            quest_panel(), shop_panel(), field_panel(), side_panel(),
        ],
    }


def resolve(tree):
    """Numbers the objects depth-first (the root is 0) and replaces every Ref
    by the template's {"object": i[, "component": k]} form."""
    index, comps = {}, {}

    def walk(n, path):
        index[path] = len(index)
        comps[path] = [c["type"] for c in n.get("components", [])]
        for c in n.get("children", []):
            walk(c, f"{path}/{c['name']}" if path else c["name"])
    walk(tree, "")

    def fix(v):
        if isinstance(v, Ref):
            if v.path not in index:
                raise SystemExit(f"no object {v.path!r}")
            out = {"object": index[v.path]}
            if v.component == "RectTransform":
                out["component"] = 0
            elif v.component:
                out["component"] = comps[v.path].index(v.component) + 1
            return out
        if isinstance(v, dict):
            return {k: fix(x) for k, x in v.items()}
        if isinstance(v, list):
            return [fix(x) for x in v]
        return v
    return fix(tree)


def main():
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(json.dumps(resolve(root()), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
