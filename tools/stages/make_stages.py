#!/usr/bin/env python3
"""Writes the stage content: block templates for themes 1-4 and the block, chain and stage
tables. Run from the repository root: python3 tools/stages/make_stages.py

Every block is 40 units wide. Its left join sits at local height 0 and its right join at
m_Height_End, so blocks join in any order. Theme 1 keeps the camera at height 0, so its blocks
stay level; the other themes climb and fall a little and carry a camera band.
"""
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BLOCK_DIR = os.path.join(ROOT, "resources", "Prefabs", "Block")
TABLE_DIR = os.path.join(ROOT, "resources", "Table")

# Ground, rim and accent colours as in src/stage/ThemePalette.cpp.
PALETTE = {
    1: ("#4E9A3D", "#9BE07A", "#FFD23F", "#7A5A3A"),
    2: ("#9C4A2A", "#E8A05A", "#FFF2B0", "#5A3020"),
    3: ("#4A4F63", "#8A91A8", "#FFE84A", "#2C3656"),
    4: ("#C9B27A", "#E6D49C", "#A8FFF4", "#0B5566"),
}
BLOCKS_PER_THEME = 13  # slot 1 is the start block, slots 2..13 span grades 0..8
CEILING = 15.0         # height of the hookable ceiling above the left join
BLOCK = 40.0


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return "; ".join("%s %s" % (fmt(x), fmt(y)) for x, y in points)


def grade_of(slot):
    if slot == 1:
        return 9
    return min(8, (slot - 2) * 9 // (BLOCKS_PER_THEME - 1))


def end_height(theme, slot, rnd):
    if theme == 1 or slot == 1:
        return 0.0
    # Under the sea the run only climbs, so that a fish falling out of sight below the stage's
    # origin is below every block.
    if theme == 4:
        return rnd.choice([0.0, 2.0])
    return rnd.choice([-2.0, 0.0, 2.0])


def mesh(name, points, color, layer=None, tag=None, position=None, rim=True, extra=""):
    attrs = ' name="%s"' % name
    if tag:
        attrs += ' tag="%s"' % tag
    if layer:
        attrs += ' layer="%s"' % layer
    if position:
        attrs += ' position="%s %s"' % (fmt(position[0]), fmt(position[1]))
    return (
        '  <Object%s>\n'
        '    <MeshGenerator points="%s" generateRim="%s" rimWidth="0.5" collider="polygon"/>\n'
        '    <MeshFilter/>\n'
        '    <MeshRenderer color="%s"/>\n%s'
        '  </Object>\n' % (attrs, pts(points), "true" if rim else "false", color, extra))


def box(x, y, w, h):
    """An outline of a w x h box whose lower left corner is (x, y), counter-clockwise."""
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


# What each theme has beside ground, holds and traps. Slots are 1..13; slot 1 is the start
# block and stays plain.
WALL_SLOTS = {4}                     # a low wall on the floor to swing over
HANGING_WALL_SLOTS = {8}             # a wall hanging from the roof between two beams
CRATE_SLOTS = {2, 5, 7}              # breakable crates (themes 1, 2, 4)
GLASS_SLOTS = {5, 10}                # a breakable pane hanging in the swing (theme 3)
MOVER_SLOTS = {6, 10}                # a moving part over the pit
LIFT_SLOTS = {3, 6, 9, 12}           # a roof rail with chairs or rope seats (themes 2, 3)
DROPPER_SLOTS = {9, 11, 13}          # a falling-object catapult, switched by the trap code
FISH_SLOTS = {7, 9, 11, 13}          # fish leaping from the pit (theme 4)
CRUMBLE_SLOTS = {7, 10, 13}          # a ledge that gives way after the rope takes it (theme 2)
GATE_SLOTS = {5, 11}                 # a gate that opens when the creature comes (themes 2, 3)
ROOF_RAIL = 9.5                      # height of the roof rail (the lift seats) over the join
FALLERS = {2: "Prefabs/Object/Rock", 3: "Prefabs/Object/Gear"}


class Layout:
    """The floor of a block: its slope and, on harder blocks, the pit."""

    def __init__(self, end, pit):
        self.end = end
        self.pit = pit  # (a, b) or None

    def floor(self, x):
        return self.end * x / BLOCK

    def solid(self, x0, x1):
        """Whether the floor is whole under [x0, x1]."""
        if not self.pit:
            return True
        a, b = self.pit
        return x1 < a - 0.5 or x0 > b + 0.5


def wall(layout, x, height, color):
    y = layout.floor(x)
    return mesh("Wall", box(x, y - 1, 1.6, height + 1), color)


def hanging_wall(x, top, color):
    return mesh("HangingWall", box(x - 0.6, top - 4.0, 1.2, 4.5), color)


def crates(layout, x, color):
    y = layout.floor(x)
    out = ""
    for i, (dx, dy) in enumerate(((0, 0), (1.25, 0), (0.6, 1.2))):
        out += (
            '  <Object name="Crate%d" position="%s %s">\n'
            '    <BoxCollider2D size="1.2 1.2"/>\n'
            '    <SpriteRenderer shape="Box" color="%s" size="1.2 1.2" sortingOrder="1"/>\n'
            '    <Breakable prefabCreate="Prefabs/Object/CratePieces" ExplosionForce="3"/>\n'
            '  </Object>\n' % (i, fmt(x + dx), fmt(y + dy + 0.6), color))
    return out


def glass(x, top):
    return (
        '  <Object name="Glass" position="%s %s">\n'
        '    <BoxCollider2D size="0.4 4"/>\n'
        '    <SpriteRenderer shape="Box" color="#BEEBFF99" size="0.4 4" sortingOrder="1"/>\n'
        '    <Breakable prefabCreate="Prefabs/Object/GlassPieces"/>\n'
        '  </Object>\n' % (fmt(x), fmt(top - 4.5)))


def moving_body(attrs, collider, sprite, tween=None):
    """The part a mover carries: kinematic, so that moving it each step is cheap."""
    return ('    <Object name="Body"%s>\n'
            '      <Rigidbody2D bodyType="Kinematic"/>\n'
            '      %s\n'
            '      %s sortingOrder="1"/>\n%s'
            '    </Object>\n' % (attrs, collider, sprite, '      %s\n' % tween if tween else ""))


def mover(theme, layout, top, accent):
    """A part that runs to and fro over the pit: a hold for the rope on the first themes, a saw
    on the factory theme, a jelly that throws the creature back under the sea."""
    a, b = layout.pit
    mid = (a + b) / 2
    if theme in (1, 2):
        ends = ((a - 2, top - 4), (b + 2, top - 4))
        body = moving_body(' layer="Grap"', '<BoxCollider2D size="4 0.8"/>',
                           '<SpriteRenderer shape="RoundedBox" color="%s" size="4 0.8"' % accent)
        speed = 30
    elif theme == 3:
        ends = ((mid, -6), (mid, layout.floor(mid) + 1))
        body = moving_body(' tag="DeadZone"', '<CircleCollider2D radius="1.1"/>',
                           '<SpriteRenderer shape="Diamond" color="#C0C0C0" size="2.4 2.4"',
                           '<TweenRotation from="0" to="-360" duration="0.6" style="Loop"/>')
        speed = 40
    else:
        ends = ((mid, -6), (mid, layout.floor(mid) + 2))
        body = moving_body(' tag="Bounce"', '<CircleCollider2D radius="0.9" bounciness="0.8"/>',
                           '<SpriteRenderer shape="Circle" color="%s" size="2 1.6"' % accent,
                           '<TweenScale from="1 1" to="1.15 0.85" duration="0.5"'
                           ' style="PingPong"/>')
        speed = 25
    return ('  <Object name="Mover">\n'
            '    <Move transPos1="Mover/Pos1" transPos2="Mover/Pos2" transBody="Mover/Body"'
            ' Speed="%d"/>\n'
            '    <Object name="Pos1" position="%s %s"/>\n'
            '    <Object name="Pos2" position="%s %s"/>\n%s'
            '  </Object>\n' % (speed, fmt(ends[0][0]), fmt(ends[0][1]), fmt(ends[1][0]),
                               fmt(ends[1][1]), body))


def lift_rail(theme, slot, layout, dark):
    """The roof rail the lifts run on, its cable under the roof, and the catapult that sets a
    chair (factory) or a rope seat (canyon) going at the block's right end."""
    prefab = "Prefabs/Object/LiftChair" if theme == 3 else "Prefabs/Object/RopeSeat"
    x = 38.0
    return (
        '  <Object name="Roof" position="0 %s">\n'
        '    <LineRenderer points="0 0; 40 %s" worldSpace="false" enabled="false"/>\n'
        '  </Object>\n'
        '  <Object name="Cable" position="0 %s">\n'
        '    <LineRenderer points="0 0; 40 %s" worldSpace="false" widths="0.08" color="%s"/>\n'
        '  </Object>\n'
        '  <Object name="LiftCatapult" position="%s %s">\n'
        '    <Catapult m_prefabClone="%s" m_eType="Lift" m_FirePeriod="%s" m_Speed="%d"/>\n'
        '  </Object>\n' % (fmt(ROOF_RAIL), fmt(layout.end), fmt(ROOF_RAIL + 4.6),
                           fmt(layout.end), dark, fmt(x), fmt(ROOF_RAIL + layout.floor(x)),
                           prefab, "3.5" if slot % 2 else "4", 50 if theme == 3 else 40))


def dropper(theme, layout, top):
    """A catapult under the roof that lets rocks or gears fall across the pit (a trap)."""
    a, b = layout.pit
    return (
        '  <Object name="Dropper" position="%s %s" rotation="-90" active="false">\n'
        '    <Catapult m_prefabClone="%s" m_eType="Linear" m_Force="60" m_FirePeriod="1.8"\n'
        '              m_StartDelay="0.6" m_ScaleMin="0.8" m_ScaleMax="1.2"/>\n'
        '    <Object name="Pos1" position="0 %s"/>\n'
        '    <Object name="Pos2" position="0 %s"/>\n'
        '    <SpriteRenderer shape="Triangle" color="#5A3020" size="1.2 0.8" sortingOrder="1"/>\n'
        '  </Object>\n' % (fmt(a), fmt(top - 1.5), FALLERS[theme], fmt(0), fmt(b - a)))


def fish_catapult(layout):
    a, b = layout.pit
    return (
        '  <Object name="FishCatapult" position="%s -7" rotation="90">\n'
        '    <Catapult m_prefabClone="Prefabs/Object/Fish" m_eType="Force" m_FireCounts="2"\n'
        '              m_FirePeriod="2.2" m_fAngleRange="20" m_ForceMin="350" m_ForceMax="650"/>\n'
        '    <Object name="Pos1" position="0 %s"/>\n'
        '    <Object name="Pos2" position="0 %s"/>\n'
        '  </Object>\n' % (fmt((a + b) / 2), fmt((a - b) / 2 + 1), fmt((b - a) / 2 - 1)))


def crumbling_ledge(layout, top, color):
    a, b = layout.pit
    x = (a + b) / 2
    return (
        '  <Object name="Ledge" tag="BreakGrap" layer="Grap" position="%s %s">\n'
        '    <Rigidbody2D gravityScale="1.5"/>\n'
        '    <BoxCollider2D size="3 0.8" density="2"/>\n'
        '    <FixedJoint2D/>\n'
        '    <SpriteRenderer shape="Box" color="%s" size="3 0.8" sortingOrder="1"/>\n'
        '  </Object>\n' % (fmt(x), fmt(top - 5), color))


def gate(theme, layout, top, accent):
    """A bar hanging into the run that lifts away when the creature comes near: the zone in
    front of it shows the lamp, plays the gate's open pose and takes its body out of play;
    on the factory theme it also starts the belt under it."""
    x = 36.0
    y = top - 5.5
    belt = ""
    belt_ref = ""
    if theme == 3:
        belt_ref = ' sufaceActive="Belt"'
        belt = ('  <Object name="Belt" position="%s %s" rotation="%s">\n'
                '    <BoxCollider2D size="5 0.4"/>\n'
                '    <SurfaceEffector2D speed="6" enabled="false"/>\n'
                '    <SpriteRenderer shape="Box" color="#2C3656" size="5 0.4" sortingOrder="1"/>\n'
                '  </Object>\n' % (fmt(x), fmt(layout.floor(x) + 0.2),
                                   fmt(math.degrees(math.atan2(layout.end, BLOCK)))))
    return (
        '  <Object name="GateZone" position="%s %s">\n'
        '    <BoxCollider2D size="4 %s" isTrigger="true"/>\n'
        '    <TriggerZone objActive="GateLamp" aniActive="Gate" rigidActive="Gate"%s/>\n'
        '  </Object>\n'
        '  <Object name="Gate" position="%s %s">\n'
        '    <Rigidbody2D bodyType="Kinematic"/>\n'
        '    <BoxCollider2D size="1 11"/>\n'
        '    <SpriteRenderer shape="Box" color="#5A5A5A" size="1 11" sortingOrder="1"/>\n'
        '    <Animator states="Open 1" poses="Open . %s %s 0 0 1 1" enabled="false"/>\n'
        '  </Object>\n'
        '  <Object name="GateLamp" position="%s %s" active="false">\n'
        '    <SpriteRenderer shape="Circle" color="%s" size="0.8 0.8" sortingOrder="2"/>\n'
        '    <TweenScale from="0.6 0.6" to="1.2 1.2" duration="0.3" style="PingPong"/>\n'
        '    <TweenReset _tweenScale="GateLamp"/>\n'
        '  </Object>\n%s'
        % (fmt(x - 9), fmt(top / 2), fmt(top + 6), belt_ref, fmt(x), fmt(y), fmt(x),
           fmt(y + 8), fmt(x - 1.5), fmt(top - 2), accent, belt))


def block_xml(theme, slot, rnd):
    ground, rim, accent, dark = PALETTE[theme]
    grade = grade_of(slot)
    end = end_height(theme, slot, rnd)
    name = "Block_%d%02d" % (theme, slot)
    plain = slot == 1
    parts = []
    traps = []
    # Ground, with a pit of death for the harder blocks.
    pit = grade >= 2 and not plain
    layout = Layout(end, None)
    if pit:
        a = rnd.uniform(12.0, 18.0)
        b = a + 4.0 + grade * 0.9
        layout = Layout(end, (a, b))
        mid = end * a / BLOCK
        parts.append(mesh("Ground", [(0, -10), (a, -10), (a, mid), (0, 0)], ground))
        mid_b = end * b / BLOCK
        parts.append(mesh("GroundFar", [(b, -10), (BLOCK, -10), (BLOCK, end), (b, mid_b)],
                          ground))
        parts.append(
            '  <Object name="DeadZone" tag="DeadZone" position="%s -8">\n'
            '    <BoxCollider2D size="%s 2" isTrigger="true"/>\n'
            '    <SpriteRenderer shape="Box" color="%s" size="%s 2"/>\n'
            '  </Object>\n' % (fmt((a + b) / 2), fmt(b - a), dark, fmt(b - a)))
    else:
        parts.append(mesh("Ground", [(0, -10), (BLOCK, -10), (BLOCK, end), (0, 0)], ground))
    # Hookable ceiling: whole over easy blocks, beams with gaps over harder ones.
    top = CEILING
    if grade <= 1 or plain:
        parts.append(mesh("Ceiling", [(0, top), (BLOCK, top + end), (BLOCK, top + end + 3),
                                      (0, top + 3)], rim, layer="Grap"))
        gaps = [20.0]
    else:
        count = 4 if grade < 6 else 3
        step = BLOCK / count
        width = max(4.0, step - 1.5 - grade * 0.4)
        for i in range(count):
            x0 = i * step + (step - width) / 2
            y0 = top + end * (x0 / BLOCK) + rnd.uniform(-1.0, 1.0)
            parts.append(mesh("Beam%d" % i, [(x0, y0), (x0 + width, y0), (x0 + width, y0 + 2),
                                             (x0, y0 + 2)], rim, layer="Grap"))
        gaps = [(i + 1) * step for i in range(count - 1)]
    # A trap that a trap code can switch on: spikes on the floor, clear of the pit.
    if 4 <= grade <= 8:
        x = rnd.uniform(26.0, 34.0)
        if not layout.solid(x - 1, x + 1):
            x = layout.pit[1] + 2.0
        parts.append(
            '  <Object name="Spikes" tag="DeadZone" position="%s %s" active="false">\n'
            '    <BoxCollider2D size="2 1" isTrigger="true"/>\n'
            '    <SpriteRenderer shape="Triangle" color="#C0C0C0" size="2 1" sortingOrder="1"/>\n'
            '  </Object>\n' % (fmt(x), fmt(layout.floor(x) + 0.5)))
        traps.append("Spikes")
    # The second trap: rocks or gears falling across the pit.
    if theme in FALLERS and slot in DROPPER_SLOTS:
        parts.append(dropper(theme, layout, top + layout.floor(layout.pit[0])))
        traps.append("Dropper")
    # Bounce pad on a few blocks.
    if slot % 4 == 3:
        parts.append(
            '  <Object name="Bounce" tag="Bounce" position="6 %s">\n'
            '    <BoxCollider2D size="3 0.6" bounciness="1"/>\n'
            '    <SpriteRenderer shape="RoundedBox" color="%s" size="3 0.6"/>\n'
            '  </Object>\n' % (fmt(layout.floor(6) + 0.3), accent))
    if not plain:
        if slot in WALL_SLOTS:
            parts.append(wall(layout, 24.0, 2.5 if theme == 1 else 3.5, dark))
        if slot in HANGING_WALL_SLOTS and theme in (2, 3):
            x = gaps[len(gaps) // 2]
            parts.append(hanging_wall(x, top + layout.floor(x), dark))
        if slot in CRATE_SLOTS and theme != 3:
            x = 30.0 if layout.solid(29, 33) else layout.pit[1] + 3.0
            parts.append(crates(layout, x, "#A0703C" if theme != 4 else "#6B5A3A"))
        if slot in GLASS_SLOTS and theme == 3:
            parts.append(glass(gaps[0], top + layout.floor(gaps[0])))
        if slot in MOVER_SLOTS and layout.pit:
            over_pit = top + layout.floor(sum(layout.pit) / 2)
            parts.append(mover(theme, layout, over_pit, accent))
        if slot in FISH_SLOTS and theme == 4 and layout.pit:
            parts.append(fish_catapult(layout))
        if slot in CRUMBLE_SLOTS and theme == 2 and layout.pit:
            parts.append(crumbling_ledge(layout, top + layout.floor(sum(layout.pit) / 2), rim))
        if slot in GATE_SLOTS and theme in (2, 3):
            parts.append(gate(theme, layout, top + layout.floor(36.0), accent))
    lifts = theme in (2, 3) and slot in LIFT_SLOTS
    # Live rails on the factory theme: off unless the stage switches them on. The rail kills
    # through its tag while the rails are live; its child "Electric" is the live look.
    if theme == 3 and not plain and not lifts:
        parts.append(
            '  <Object name="Rail" tag="Electric" position="0 %s">\n'
            '    <MeshGenerator points="4 %s; 36 %s; 36 %s; 4 %s" collider="polygon" rail="true"\n'
            '                   electric="true"/>\n'
            '    <MeshFilter/>\n'
            '    <MeshRenderer color="#808080"/>\n'
            '    <LineRenderer worldSpace="false" widths="0.1" color="#404040"/>\n'
            '    <Object name="Electric" tag="Electric" active="false">\n'
            '      <LineRenderer worldSpace="false" widths="0.15" color="#66CCFF"/>\n'
            '    </Object>\n'
            '  </Object>\n' % (fmt(top - 2.5), fmt(end * 0.1), fmt(end * 0.9),
                                fmt(end * 0.9 + 0.3), fmt(end * 0.1 + 0.3)))
    # Water on the underwater theme.
    if theme == 4:
        parts.append(
            '  <Object name="Water" tag="Water" layer="Water" position="20 %s">\n'
            '    <BoxCollider2D size="40 %s" isTrigger="true"/>\n'
            '  </Object>\n' % (fmt(top / 2), fmt(top + 10)))
    if lifts:
        parts.append(lift_rail(theme, slot, layout, dark))
    # Quest points along the run.
    quest = []
    for i, x in enumerate((10.0, 30.0)):
        quest.append("Quest%d" % i)
        parts.append('  <Object name="Quest%d" tag="Quest_Point" position="%s %s"/>\n'
                     % (i, fmt(x), fmt(end * x / BLOCK + 6)))
    # Camera band on the themes whose camera climbs.
    limits = ""
    if theme != 1:
        limits = ' cameraLimitTop="LimitTop" cameraLimitBottom="LimitBottom"'
        for line, y in (("LimitTop", top + 9), ("LimitBottom", -4)):
            parts.append(
                '  <Object name="%s">\n'
                '    <CameraLimit/>\n'
                '    <Object name="L" position="0 %s"><CameraPoint curve="%s"/></Object>\n'
                '    <Object name="R" position="40 %s"><CameraPoint curve="%s"/></Object>\n'
                '  </Object>\n' % (line, fmt(y), line, fmt(y + end), line))
    trap_attr = ' objTraps="%s"' % ";".join(traps) if traps else ""
    head = ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- Written by tools/stages/make_stages.py. -->\n'
            '<Object name="%s">\n'
            '  <Block m_Height_Start="0" m_Height_End="%s"%s%s transQuestPoints="%s"/>\n'
            % (name, fmt(end), limits, trap_attr, ";".join(quest)))
    time = 3.6 + grade * 0.35 + (0.6 if pit else 0.0)
    return name, head + "".join(parts) + "</Object>\n", grade, round(time, 1), len(traps)


def trap_codes(count):
    """The trap codes a block with that many traps may be given ("" for none)."""
    return {0: [""], 1: ["1"], 2: ["1", "01", "11"]}[count]


def main():
    rnd = random.Random(20304)
    os.makedirs(BLOCK_DIR, exist_ok=True)
    blocks = {}  # theme -> list of (number, grade, time, has trap)
    for theme in range(1, 5):
        blocks[theme] = []
        for slot in range(1, BLOCKS_PER_THEME + 1):
            name, xml, grade, time, traps = block_xml(theme, slot, rnd)
            with open(os.path.join(BLOCK_DIR, name + ".xml"), "w") as f:
                f.write(xml)
            blocks[theme].append((theme * 100 + slot, grade, time, traps))

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    for theme, rows in blocks.items():
        for number, grade, time, traps in rows:
            code = trap_codes(traps)[-1]
            sz = "%d_%s" % (number, code) if code else str(number)
            lines.append('  <Object nID="%d" nGrade="%d" nThema="%d" nBlock="%d" szBlock="%s" '
                         'fTIme="%s" bMulti="1"/>' % (number, grade, theme, number, sz, time))
    lines.append("</Table>")
    with open(os.path.join(TABLE_DIR, "tb_block.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # Two chains a theme: block 6 leads into 7, block 10 into 11 and 12.
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    cid = 1
    for theme in range(1, 5):
        for main_slot, subs in ((6, [7]), (10, [11, 12])):
            subs = subs + [0] * (4 - len(subs))
            subs = [theme * 100 + s if s else 0 for s in subs]
            lines.append('  <Object nID="%d" nThema="%d" nMain="%d" nSub1="%d" nSub2="%d" '
                         'nSub3="%d" nSub4="%d"/>' % (cid, theme, theme * 100 + main_slot, *subs))
            cid += 1
    lines.append("</Table>")
    with open(os.path.join(TABLE_DIR, "tb_block_chain.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # Stages: the themes take turns, blocks get harder and more numerous along the ladder.
    # Theme 5 has no finish line, so it is for quest maps and never a Level stage.
    theme_cycle = [1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 1]
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    levels = list(range(1, 97)) + list(range(200, 207))
    for level in levels:
        weekly = level >= 200
        step = 60 + (level - 200) * 5 if weekly else level
        theme = theme_cycle[(step - 1) % len(theme_cycle)]
        count = min(6, 3 + step // 24)
        top_grade = min(8, step // 11)
        rows = [r for r in blocks[theme][1:] if r[1] <= top_grade]
        chosen = [blocks[theme][0]] + [rnd.choice(rows) for _ in range(count - 1)]
        slots = []
        for number, grade, time, traps in chosen:
            code = rnd.choice(trap_codes(traps)) if traps and rnd.random() < 0.5 else ""
            slots.append("%d_%s" % (number, code) if code else str(number))
        slots += [""] * (6 - len(slots))
        total = sum(r[2] for r in chosen)
        t_min = int(total * 0.9)
        t_max = int(total * 1.6) + 6
        electric = 1 if theme == 3 and step % 2 == 0 else 0
        wind = 0.0
        if theme != 4 and step % 5 == 0:
            # A headwind of 3 holds the creature back more than its rope can pull it on;
            # headwinds stop at 1.5 (drawn as before, so that the other stages stay as they are).
            wind = max(-1.5, rnd.choice([-3.0, -1.5, 1.5, 3.0]))
        rank = 0 if weekly else level
        lines.append(
            '  <Object nLevel="%d" nStageId="%d" nThema="%d" %s bElectric="%d" fWind="%s" '
            'nMaxTIme="%d" nMinTIme="%d" nRankNo="%d"/>'
            % (level, 10000 + level, theme,
               " ".join('szBlock%d="%s"' % (k + 1, s) for k, s in enumerate(slots)),
               electric, fmt(wind), t_max, t_min, rank))
    lines.append("</Table>")
    with open(os.path.join(TABLE_DIR, "tb_stage.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
