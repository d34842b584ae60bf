#!/usr/bin/env python3
"""Writes the stage content: block templates for themes 1-4 and the block, chain and stage
tables. Run from the repository root: python3 tools/stages/make_stages.py [--measure TOOL]
(--measure sweeps the candidate stage designs that stage_shares.txt lacks with TOOL, the
built tekko-tool, and records them there; see "The stage ladder" below).

Every block is 40 units wide. Its left join sits at local height 0 and its right join at
m_Height_End, so blocks join in any order. Theme 1 keeps the camera at height 0, so its blocks
stay level; the other themes climb and fall a little and carry a camera band.
"""
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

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
# The looks that tell what a thing does, the same on every theme (see tools/art/make_textures.py):
# everything that kills wears the hazard stripes with a dark ink line, every surface the rope
# fastens to the hold grating, every bounce pad the bounce pink with a white top.
HAZARD_TEXTURE = "Sprites/Stage/Hazard"
HOLD_TEXTURE = "Sprites/Stage/Hold"
HAZARD_INK = "#111111"
BOUNCE_COLOR = "#FF5FA8"
BOUNCE_TOP = "#FFE6F2"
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


def ground_texture(theme):
    return "Sprites/Stage/Ground_%d" % theme


def mesh(name, points, color, layer=None, tag=None, position=None, rim=True, extra="",
         texture=None):
    if texture is None:
        texture = HOLD_TEXTURE if layer == "Grap" else None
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
        '    <MeshRenderer color="%s"%s/>\n%s'
        '  </Object>\n' % (attrs, pts(points), "true" if rim else "false", color,
                           ' texture="%s"' % texture if texture else "", extra))


def edge(x0, y0, x1, y1, color):
    """The lit top of a ground, a band along its surface from (x0, y0) to (x1, y1), up to the
    outer edge of the ground's rim."""
    return ('    <Object name="Edge">\n'
            '      <LineRenderer points="%s %s; %s %s" worldSpace="false" widths="0.35" color="%s"'
            ' sortingOrder="1"/>\n'
            '    </Object>\n' % (fmt(x0), fmt(y0 + 0.32), fmt(x1), fmt(y1 + 0.32), color))


def hazard_look(points, indent="    ", order=1):
    """The stripes over an outline (counter-clockwise), inked round; no collider of its own."""
    ring = list(points) + [points[0]]
    return ('%s<MeshGenerator points="%s"/>\n'
            '%s<MeshFilter/>\n'
            '%s<MeshRenderer texture="%s" sortingOrder="%d"/>\n'
            '%s<LineRenderer points="%s" worldSpace="false" widths="0.14" color="%s"'
            ' sortingOrder="%d"/>\n' % (indent, pts(points), indent, indent, HAZARD_TEXTURE, order,
                                        indent, pts(ring), HAZARD_INK, order + 1))


def spikes_outline(w, h, teeth):
    """A row of teeth over a w x h box centred on the origin, counter-clockwise."""
    out = [(-w / 2, -h / 2), (w / 2, -h / 2)]
    step = w / teeth
    for i in range(teeth, 0, -1):
        x = -w / 2 + i * step
        out += [(x, -h / 2 + 0.3 * h)] if i < teeth else []
        out.append((round(x - step / 2, 2) + 0.0, h / 2))  # + 0.0: no "-0" in the file
    return out


def saw_outline(radius, teeth):
    """A saw blade: teeth leaning one way round, counter-clockwise."""
    out = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        b = a + 2 * math.pi / teeth * 0.7
        out.append((round(radius * 0.72 * math.cos(a), 2) + 0.0,
                    round(radius * 0.72 * math.sin(a), 2) + 0.0))
        out.append((radius * math.cos(b), radius * math.sin(b)))
    return out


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


CAMERA_BAND_ATTRS = ' cameraLimitTop="LimitTop" cameraLimitBottom="LimitBottom"'


def camera_band(top, end):
    """The lines the camera keeps between over a block whose ceiling is at top."""
    out = ""
    for line, y in (("LimitTop", top + 9), ("LimitBottom", -4)):
        out += ('  <Object name="%s">\n'
                '    <CameraLimit/>\n'
                '    <Object name="L" position="0 %s"><CameraPoint curve="%s"/></Object>\n'
                '    <Object name="R" position="40 %s"><CameraPoint curve="%s"/></Object>\n'
                '  </Object>\n' % (line, fmt(y), line, fmt(y + end), line))
    return out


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


def moving_body(attrs, collider, look, tween=None):
    """The part a mover carries: kinematic, so that moving it each step is cheap."""
    return ('    <Object name="Body"%s>\n'
            '      <Rigidbody2D bodyType="Kinematic"/>\n'
            '      %s\n'
            '%s%s'
            '    </Object>\n' % (attrs, collider, look, '      %s\n' % tween if tween else ""))


def mover(theme, layout, top, rim):
    """A part that runs to and fro over the pit: a hold for the rope on the first themes, a saw
    on the factory theme, a jelly that throws the creature back under the sea."""
    a, b = layout.pit
    mid = (a + b) / 2
    if theme in (1, 2):
        ends = ((a - 2, top - 4), (b + 2, top - 4))
        body = moving_body(' layer="Grap"', '<BoxCollider2D size="4 0.8"/>',
                           '      <SpriteRenderer shape="RoundedBox" color="%s" size="4 0.8"'
                           ' sortingOrder="1"/>\n' % rim)
        speed = 30
    elif theme == 3:
        ends = ((mid, -6), (mid, layout.floor(mid) + 1))
        body = moving_body(' tag="DeadZone"', '<CircleCollider2D radius="1.1"/>',
                           hazard_look(saw_outline(1.2, 8), "      "),
                           '<TweenRotation from="0" to="-360" duration="0.6" style="Loop"/>')
        speed = 40
    else:
        ends = ((mid, -6), (mid, layout.floor(mid) + 2))
        body = moving_body(' tag="Bounce"', '<CircleCollider2D radius="0.9" bounciness="0.8"/>',
                           '      <SpriteRenderer shape="Circle" color="%s" size="2 1.6"'
                           ' sortingOrder="1"/>\n' % BOUNCE_COLOR,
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
        parts.append(mesh("Ground", [(0, -10), (a, -10), (a, mid), (0, 0)], ground,
                          texture=ground_texture(theme), extra=edge(0, 0, a, mid, rim)))
        mid_b = end * b / BLOCK
        parts.append(mesh("GroundFar", [(b, -10), (BLOCK, -10), (BLOCK, end), (b, mid_b)],
                          ground, texture=ground_texture(theme),
                          extra=edge(b, mid_b, BLOCK, end, rim)))
        parts.append(
            '  <Object name="DeadZone" tag="DeadZone" position="%s -8">\n'
            '    <BoxCollider2D size="%s 2" isTrigger="true"/>\n%s'
            '  </Object>\n' % (fmt((a + b) / 2), fmt(b - a),
                               hazard_look(box(-(b - a) / 2, -1, b - a, 2))))
    else:
        parts.append(mesh("Ground", [(0, -10), (BLOCK, -10), (BLOCK, end), (0, 0)], ground,
                          texture=ground_texture(theme), extra=edge(0, 0, BLOCK, end, rim)))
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
            '    <BoxCollider2D size="2 1" isTrigger="true"/>\n%s'
            '  </Object>\n' % (fmt(x), fmt(layout.floor(x) + 0.5), hazard_look(spikes_outline(2, 1, 3))))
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
            '    <SpriteRenderer shape="RoundedBox" color="%s" size="3 0.6" sortingOrder="2"/>\n'
            '    <Object name="Top" position="0 0.15">\n'
            '      <SpriteRenderer shape="RoundedBox" color="%s" size="2.6 0.18" sortingOrder="3"/>\n'
            '    </Object>\n'
            '  </Object>\n' % (fmt(layout.floor(6) + 0.3), BOUNCE_COLOR, BOUNCE_TOP))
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
            parts.append(mover(theme, layout, over_pit, rim))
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
            '    <MeshRenderer texture="%s"/>\n'
            '    <LineRenderer worldSpace="false" widths="0.14" color="%s"/>\n'
            '    <Object name="Electric" tag="Electric" active="false">\n'
            '      <LineRenderer worldSpace="false" widths="0.15" color="#66CCFF"/>\n'
            '    </Object>\n'
            '  </Object>\n' % (fmt(top - 2.5), fmt(end * 0.1), fmt(end * 0.9),
                                fmt(end * 0.9 + 0.3), fmt(end * 0.1 + 0.3), HAZARD_TEXTURE,
                                HAZARD_INK))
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
        limits = CAMERA_BAND_ATTRS
        parts.append(camera_band(top, end))
    trap_attr = ' objTraps="%s"' % ";".join(traps) if traps else ""
    head = ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- Written by tools/stages/make_stages.py. -->\n'
            '<Object name="%s">\n'
            '  <Block m_Height_Start="0" m_Height_End="%s"%s%s transQuestPoints="%s"/>\n'
            % (name, fmt(end), limits, trap_attr, ";".join(quest)))
    time = 3.6 + grade * 0.35 + (0.6 if pit else 0.0)
    return name, head + "".join(parts) + "</Object>\n", grade, round(time, 1), len(traps)

# ---------------------------------------------------------------------------------------
# Quest content: the pickups scattered over random quest maps, and the fixed maps of the
# jump quests with the stage rows they are played from.

QUEST_BLOCK_DIR = os.path.join(ROOT, "resources", "Prefabs", "QuestBlock")
QUEST_ITEM_DIR = os.path.join(ROOT, "resources", "Prefabs", "Quest")
# As QUEST_LETTERS in src/stage/QuestLetters.h: pickup Alphabet_i shows letter i.
QUEST_LETTERS = "ROPING"
BLOCK_START_X = 15.0  # where the stage manager puts the first block's left edge
TAKE_OFF_X = 35.0     # the long jump is measured from here (the quest scene's rule)
PICKUP_ORDER = 6      # over the stage, under the creature
PICKUP_SCALE = 1.35   # pickups are drawn at about a unit and grown to this


def sprite(name, shape, size, color, order, position=(0, 0), rotation=0, extra=""):
    attrs = ""
    if position != (0, 0):
        attrs += ' position="%s %s"' % (fmt(position[0]), fmt(position[1]))
    if rotation:
        attrs += ' rotation="%s"' % fmt(rotation)
    return ('    <Object name="%s"%s>\n'
            '      <SpriteRenderer shape="%s" color="%s" size="%s %s" sortingOrder="%d"/>\n%s'
            '    </Object>\n' % (name, attrs, shape, color, fmt(size[0]), fmt(size[1]), order,
                                 extra))


def pickup(name, tag, radius, look):
    """A pickup: a trigger the creature takes on touching it, and its look bobbing gently."""
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- Written by tools/stages/make_stages.py. -->\n'
            '<Object name="%s" tag="%s">\n'
            '  <CircleCollider2D radius="%s" isTrigger="true"/>\n'
            '  <Object name="Look" scale="%s %s">\n'
            '    <TweenPosition from="0 -0.15 0" to="0 0.15 0" duration="0.9" style="PingPong"'
            ' method="EaseInOut"/>\n%s'
            '  </Object>\n'
            '</Object>\n' % (name, tag, fmt(radius * PICKUP_SCALE), fmt(PICKUP_SCALE),
                              fmt(PICKUP_SCALE), look))


def quest_pickups():
    """Name -> template text of the coin, the two items and the letters."""
    o = PICKUP_ORDER
    coin = (sprite("Rim", "Circle", (1.2, 1.2), "#C98A12", o)
            + sprite("Face", "Circle", (0.95, 0.95), "#FFD23F", o + 1)
            + sprite("Mark", "Diamond", (0.35, 0.55), "#FFF2B0", o + 2)
            + sprite("Shine", "Circle", (0.2, 0.2), "#FFFFFFCC", o + 3, (-0.22, 0.24)))
    # A clock: face, rim, the hour marks and two hands.
    clock = (sprite("Rim", "Circle", (1.3, 1.3), "#2C6FB8", o)
             + sprite("Face", "Circle", (1.05, 1.05), "#F4F1E8", o + 1))
    for i, (x, y) in enumerate(((0, 0.4), (0.4, 0), (0, -0.4), (-0.4, 0))):
        clock += sprite("Mark%d" % i, "Box", (0.1, 0.1), "#2C3656", o + 2, (x, y))
    clock += (sprite("Hour", "Box", (0.09, 0.3), "#2C3656", o + 3, (0.08, 0.06), -60)
              + sprite("Minute", "Box", (0.07, 0.42), "#E5674B", o + 3, (0, 0.17))
              + sprite("Knob", "Circle", (0.12, 0.12), "#2C3656", o + 4))
    # A heart: two round lobes over a point.
    heart = (sprite("LobeL", "Circle", (0.72, 0.72), "#E84A5F", o, (-0.22, 0.12))
             + sprite("LobeR", "Circle", (0.72, 0.72), "#E84A5F", o, (0.22, 0.12))
             + sprite("Point", "Diamond", (1.02, 1.0), "#E84A5F", o, (0, -0.16))
             + sprite("Shine", "Circle", (0.18, 0.18), "#FFFFFFCC", o + 1, (-0.28, 0.24)))
    items = {
        "Coin": pickup("Coin", "Quest_Coin", 0.6, coin),
        "Item_Time": pickup("Item_Time", "Quest_Item", 0.65, clock),
        "Item_Revival": pickup("Item_Revival", "Quest_Item", 0.65, heart),
    }
    for i, letter in enumerate(QUEST_LETTERS):
        look = (sprite("Badge", "Circle", (1.3, 1.3), "#7B3FA0", o)
                + sprite("Ring", "Circle", (1.1, 1.1), "#A86ACF", o + 1)
                + '    <Object name="Letter">\n'
                  '      <TextMesh text="%s" characterSize="0.9" color="#FFFFFF"'
                  ' sortingOrder="%d"/>\n'
                  '    </Object>\n' % (letter, o + 2))
        name = "Alphabet_%d" % i
        items[name] = pickup(name, "Quest_Alphabet", 0.65, look)
    return items


def quest_block(name, end, parts, band):
    head = ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- Written by tools/stages/make_stages.py. -->\n'
            '<Object name="%s">\n'
            '  <Block m_Height_Start="0" m_Height_End="%s"%s/>\n'
            % (name, fmt(end), CAMERA_BAND_ATTRS if band else ""))
    return head + "".join(parts) + (camera_band(CEILING, end) if band else "") + "</Object>\n"


def ceiling(x0, x1, color):
    return mesh("Ceiling", [(x0, CEILING), (x1, CEILING), (x1, CEILING + 3), (x0, CEILING + 3)],
                color, layer="Grap")


def goal_zone(name, x0, x1, y0, y1, pass_type, extra=""):
    """A trigger of the quest's Goal component over the box x0..x1, y0..y1."""
    return ('  <Object name="%s" position="%s %s">\n'
            '    <BoxCollider2D size="%s %s" isTrigger="true"/>\n'
            '    <Goal eType="%s"/>\n%s'
            '  </Object>\n' % (name, fmt((x0 + x1) / 2), fmt((y0 + y1) / 2), fmt(x1 - x0),
                               fmt(y1 - y0), pass_type, extra))


def indented(text, n):
    return "".join(" " * n + line + "\n" for line in text.splitlines())


def mark(name, x, y, text, color):
    """A marker post on the floor with its number over it."""
    return ('  <Object name="%s" position="%s %s">\n'
            '    <SpriteRenderer shape="Box" color="%s" size="0.15 1.2" sortingOrder="1"/>\n'
            '    <Object name="Label" position="0 1.2">\n'
            '      <TextMesh text="%s" characterSize="0.8" color="%s" sortingOrder="1"/>\n'
            '    </Object>\n'
            '  </Object>\n' % (name, fmt(x), fmt(y + 0.6), color, text, color))


# A creature lying on the floor fires its rope up and forward and holds only what it meets
# there: at most this far ahead for the widest-aiming character. Within that reach of a
# ceiling's end the floor of a jump map drops away, so that nobody comes to lie where no rope
# holds; what lies below ends the run.
ROPE_REACH = 14.0
JUMP_DROP = 4.0    # how far the floor after a run-up lies under it
JUMP_END_X = 15.0  # local x in the last block of a jump map: where the finish line stands


def ground(color, x0=0.0, x1=BLOCK, y=0.0, name="Ground", tag=None, depth=10.0, texture=None):
    return mesh(name, [(x0, y - depth), (x1, y - depth), (x1, y), (x0, y)], color, tag=tag,
                texture=texture)


def run_up_block(name, theme, band):
    """A plain block of floor under a whole ceiling."""
    ground_color, rim, accent, dark = PALETTE[theme]
    return (name, quest_block(name, 0, [ground(ground_color, texture=ground_texture(theme)),
                                                  ceiling(0, BLOCK, rim)], band))


def goal_floor(theme, y, extra=()):
    """The block's floor at y, lying there as the goal: a mat and the trigger on it."""
    ground_color, rim, accent, dark = PALETTE[theme]
    mat = {2: "#3A7CA5", 3: "#5C6C9E"}[theme]
    return [ground(ground_color, y=y, texture=ground_texture(theme)),
            mesh("Mat", [(0, y - 0.01), (BLOCK, y - 0.01), (BLOCK, y + 0.3), (0, y + 0.3)], mat,
                 rim=False),
            goal_zone("Landing", 0, BLOCK, y + 0.1, y + 0.6, "Goal")] + list(extra)


# The long jump: a run-up under a ceiling that ends over the take-off line, and below it the
# landing field, marked every five units from the line. The run-up's floor ends out of the
# rope's reach of the ceiling's end; the field begins there. The field is tagged "Goal": the
# run ends where the creature first lands, short of the line or beyond it, and a creature
# that flies over it all meets the stage's finish line at its far end.
LONG_DROP = 10.0  # the field lies this far under the run-up


def long_jump_blocks(first):
    ground_color, rim, accent, dark = PALETTE[1]
    take_off = TAKE_OFF_X - BLOCK_START_X
    sand = "#D9B26B"
    edge = take_off - ROPE_REACH
    # The run-up's floor reaches as deep as the field's, so that it stands on something.
    parts = [ground(ground_color, 0, edge, depth=10.0 + LONG_DROP, texture=ground_texture(1)),
             ceiling(0, take_off, rim),
             ground(sand, edge, BLOCK, -LONG_DROP, name="Field", tag="Goal"),
             mark("TakeOff", take_off, -LONG_DROP, "0", "#F4F1E8")]
    for d in range(5, int(BLOCK - take_off), 5):
        parts.append(mark("Mark%d" % d, take_off + d, -LONG_DROP, str(d), accent))
    name = "Block_Q%02d" % first
    blocks = [(name, quest_block(name, -LONG_DROP, parts, False))]
    parts = [ground(sand, name="Field", tag="Goal")]
    start = BLOCK - take_off  # the distance at the block's left edge
    for d in range(0, int(JUMP_END_X) + 1, 5):
        parts.append(mark("Mark%d" % int(start + d), d, 0, str(int(start + d)), accent))
    name = "Block_Q%02d" % (first + 1)
    blocks.append((name, quest_block(name, 0, parts, False)))
    return blocks


# The high jump: a run-up under a ceiling, then the bar some way past its end, on the floor
# below: a post (the Block_Mini's "SideBar", grown to the quest's height) that fails the run
# when touched, a pole tagged "Finish" lying on its top, and over it the clearance that passes
# the jump. The floor below is the goal: a run ends when the creature comes down on it, over
# the bar or short of it, and a pole knocked off falls onto it and fails the run.
HIGH_CEILING_END = 14.0  # local x in the jump's block: the end of the last hold
HIGH_BAR_X = 19.0        # local x of the post
HIGH_DEFAULT = 3.0       # the bar's height as built, before the quest sets it


def high_jump_bar(accent, dark):
    clear = goal_zone("Clear", -0.6, 0.6, 1.0, 40.0, "Passthrough")
    return ('  <Object name="HighBar" position="%s %s">\n'
            '    <Block_Mini transVariable="HighBar/Top"/>\n'
            '    <Object name="SideBar" scale="1 %s">\n'
            '      <Object name="Post" position="0 0.5">\n'
            '        <SpriteRenderer shape="Box" color="%s" size="0.5 1" sortingOrder="2"/>\n'
            '        <BoxCollider2D size="0.5 1" isTrigger="true"/>\n'
            '        <Goal eType="Obstacle"/>\n'
            '      </Object>\n'
            '    </Object>\n'
            '    <Object name="Top" position="0 %s">\n'
            '      <Object name="Cap" position="0 0.1">\n'
            '        <BoxCollider2D size="0.5 0.2"/>\n'
            '        <SpriteRenderer shape="Box" color="%s" size="0.5 0.2" sortingOrder="2"/>\n'
            '      </Object>\n'
            '      <Object name="Pole" tag="Finish" position="0 0.35">\n'
            '        <Rigidbody2D mass="0.3"/>\n'
            '        <BoxCollider2D size="2 0.3" friction="0.8"/>\n'
            '        <SpriteRenderer shape="RoundedBox" color="%s" size="2 0.3" sortingOrder="3"/>\n'
            '      </Object>\n%s'
            '    </Object>\n'
            '  </Object>\n' % (fmt(HIGH_BAR_X), fmt(0.3 - JUMP_DROP), fmt(HIGH_DEFAULT), dark,
                               fmt(HIGH_DEFAULT), dark, accent, indented(clear, 4)))


# The ring jump: a run-up under a ceiling, then a hoop (the Block_Mini's "Ring") at the place
# of the quest's level, some way past the ceiling's end; flying through it passes the jump.
# The floor below is the goal, so that a creature coming down ends its run, through the hoop
# or not.
RING_CEILING_END = 14.0  # local x in the jump's block: the end of the last hold
RING_BASE = (15.0, 2.0)  # local place of level 0 and 1; the others are the Block_Mini's
RING_RADIUS = 1.9        # half the hoop's opening


def hoop_points(rx, ry, count=24):
    # + 0.0 keeps a "-0" out of the text.
    return [(round(rx * math.sin(2 * math.pi * i / count), 2) + 0.0,
             round(ry * math.cos(2 * math.pi * i / count), 2) + 0.0) for i in range(count + 1)]


def ring_jump_hoop(accent):
    hole = goal_zone("Hole", -0.4, 0.4, -RING_RADIUS + 0.9, RING_RADIUS - 0.9, "Passthrough")
    return ('  <Object name="RingJump" position="%s %s">\n'
            '    <Block_Mini transVariable="RingJump/Ring"/>\n'
            '    <Object name="Ring">\n'
            '      <LineRenderer points="%s" worldSpace="false" widths="0.3" color="%s"'
            ' sortingOrder="3"/>\n%s'
            '    </Object>\n'
            '  </Object>\n'
            % (fmt(RING_BASE[0]), fmt(RING_BASE[1]), pts(hoop_points(0.7, RING_RADIUS)), accent,
               indented(hole, 4)))


def jump_blocks(first, theme, ceiling_end, jump):
    """A run-up block, the block of the jump over the lower floor, and a block of that floor."""
    ground_color, rim, accent, dark = PALETTE[theme]
    names = ["Block_Q%02d" % (first + i) for i in range(3)]
    return [run_up_block(names[0], theme, True),
            (names[1], quest_block(names[1], 0, [ceiling(0, ceiling_end, rim)] +
                                   goal_floor(theme, -JUMP_DROP, [jump]), True)),
            (names[2], quest_block(names[2], 0, goal_floor(theme, -JUMP_DROP), True))]


def high_jump_blocks(first):
    ground_color, rim, accent, dark = PALETTE[2]
    return jump_blocks(first, 2, HIGH_CEILING_END, high_jump_bar(accent, dark))


def ring_jump_blocks(first):
    ground_color, rim, accent, dark = PALETTE[3]
    return jump_blocks(first, 3, RING_CEILING_END, ring_jump_hoop(accent))


# The fixed quest maps: stage rows outside the level and weekly numbers, their blocks
# numbered by slot in the quest block list (Block_Q<nn>).
QUEST_MAPS = (  # level, theme, maker of its blocks
    (101, 1, long_jump_blocks),
    (102, 2, high_jump_blocks),
    (103, 3, ring_jump_blocks),
)


def write_quest_content():
    """Writes the quest pickups and blocks; returns the tb_stage rows of the fixed maps."""
    os.makedirs(QUEST_ITEM_DIR, exist_ok=True)
    for name, xml in quest_pickups().items():
        with open(os.path.join(QUEST_ITEM_DIR, name + ".xml"), "w") as f:
            f.write(xml)
    os.makedirs(QUEST_BLOCK_DIR, exist_ok=True)
    rows = []
    slot = 1
    for level, theme, make in QUEST_MAPS:
        blocks = make(slot)
        for name, xml in blocks:
            with open(os.path.join(QUEST_BLOCK_DIR, name + ".xml"), "w") as f:
                f.write(xml)
        slots = [str(slot + i) for i in range(len(blocks))] + [""] * (6 - len(blocks))
        slot += len(blocks)
        # Quests set their own time; the rows keep the table's rule that the slowest time is
        # above the fastest, and have no leaderboard.
        rows.append(
            '  <Object nLevel="%d" nStageId="%d" nThema="%d" %s bElectric="0" fWind="0" '
            'nMaxTIme="99" nMinTIme="30" nRankNo="0"/>'
            % (level, 10000 + level, theme,
               " ".join('szBlock%d="%s"' % (k + 1, s) for k, s in enumerate(slots))))
    return rows


# ---------------------------------------------------------------------------------------
# The stage ladder. The themes take turns as THEME_CYCLE says; within each theme its stages
# get harder with the level. How hard a stage is comes from the rhythm sweep of "tekko-tool
# difficulty": the share of 180 fixed rope rhythms that finish it. A pool of candidate
# designs is drawn for each theme, from the blocks it knows so far (BLOCK_ORDER, easiest
# first) and, further up, traps, wind and live rails; SHARES_FILE keeps each design's sweep.
# The levels then take designs one by one: each the design nearest the theme's falling target
# share, never clearly easier than a stage of its theme before it, and bringing at most one
# obstacle (a block, a trap, a tail or head wind, live rails) that no earlier stage had.

# Theme 5 has no finish line, so it is for quest maps and never a Level stage.
THEME_CYCLE = [1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 1]
LEVELS = 96
WEEKLY = range(200, 207)
SHARES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stage_shares.txt")
# The blocks of each theme by slot, easiest first as the sweep ranks them on a stage of the
# start block and two of the block. Under the sea the blocks with a whole ceiling are the
# hardest: the creature's rope pulls with half its force there and it sinks between holds.
BLOCK_ORDER = {
    1: [3, 2, 5, 8, 4, 7, 6, 11, 9, 12, 13, 10],
    2: [2, 3, 5, 8, 11, 6, 9, 4, 7, 12, 13, 10],
    3: [2, 3, 5, 7, 8, 6, 9, 4, 11, 12, 10, 13],
    4: [11, 12, 13, 9, 10, 8, 5, 6, 7, 3, 2, 4],
}
POOL_PER_STAGE = 2     # candidate designs drawn for each stage of a theme
# Designs "tekko-tool verify" could not finish: the autopilot found no way through them.
UNFINISHED = {"4 413,413,411 0 0"}
TOLERANCE = 0.03       # below the 0.05 that "tekko-tool difficulty" allows, for a margin
SWEEP_RHYTHMS = 180


class Design:
    """One stage's content: the blocks after the start block with their trap codes, the
    wind and whether the rails are live."""

    def __init__(self, theme, slots, wind, electric):
        self.theme = theme
        self.slots = slots  # block texts: "305", "309_01"
        self.wind = wind
        self.electric = electric

    def key(self):
        return "%d %s %s %d" % (self.theme, ",".join(self.slots), fmt(self.wind), self.electric)

    def obstacles(self):
        found = set()
        for slot in self.slots:
            number, _, code = slot.partition("_")
            found.add(number)
            if code[:1] == "1":
                found.add("spikes")
            if code[1:2] == "1":
                found.add("dropper")
        if self.wind > 0:
            found.add("tailwind")
        if self.wind < 0:
            found.add("headwind")
        if self.electric:
            found.add("live rails")
        return found


def design_pool(theme, count, blocks, rnd):
    """count designs of the theme, from the plainest to the fullest."""
    traps = {number % 100: n for number, grade, time, n in blocks[theme]}
    order = BLOCK_ORDER[theme]
    pool = []
    # A design drawn twice is left out and the draws go on, the harder for it.
    for i in range(count * 2):
        if len(pool) == count:
            break
        u = min(1.0, i / (count - 1))
        known = order[:1 + round(u * (len(order) - 1))]
        picked = [known[-1]] + [rnd.choice(known) for _ in range(1 + round(u * 3))]
        rnd.shuffle(picked)
        slots = []
        for slot in picked:
            code = ""
            if traps[slot] and u > 0.35 and rnd.random() < 0.5:
                code = "11" if traps[slot] == 2 and u > 0.55 and rnd.random() < 0.5 else "1"
            if traps[slot] == 2 and u > 0.55 and code != "11" and rnd.random() < 0.3:
                code = "01"
            slots.append("%d_%s" % (theme * 100 + slot, code) if code else str(theme * 100 + slot))
        wind = 0.0
        if theme != 4 and u > 0.25 and rnd.random() < 0.2:
            wind = rnd.choice([1.5, 3.0])
        elif theme != 4 and u > 0.6 and rnd.random() < 0.25:
            # A headwind of 3 holds the creature back more than its rope can pull it.
            wind = -1.5
        electric = 1 if theme == 3 and u > 0.3 and rnd.random() < 0.5 else 0
        design = Design(theme, slots, wind, electric)
        if design.key() not in UNFINISHED and design.key() not in (d.key() for d in pool):
            pool.append(design)
    return pool


def block_times(blocks):
    return {number: time for rows in blocks.values() for number, grade, time, n in rows}


# How much longer a crossing takes in the wind than in still air, as the autopilot's runs
# show: a headwind holds the creature back by half, a tailwind carries it.
WIND_PACE = {-1.5: 1.5, 0.0: 1.0, 1.5: 0.8, 3.0: 0.7}


def stage_row(level, design, times):
    """The tb_stage row; its star times come from its blocks' crossing times in its wind."""
    slots = ["%d01" % design.theme] + design.slots
    total = sum(times[int(s.partition("_")[0])] for s in slots) * WIND_PACE[design.wind]
    t_min = int(total * 0.9)
    t_max = int(total * 1.6) + 6
    slots += [""] * (6 - len(slots))
    rank = 0 if level in WEEKLY else level
    return ('  <Object nLevel="%d" nStageId="%d" nThema="%d" %s bElectric="%d" fWind="%s" '
            'nMaxTIme="%d" nMinTIme="%d" nRankNo="%d"/>'
            % (level, 10000 + level, design.theme,
               " ".join('szBlock%d="%s"' % (k + 1, s) for k, s in enumerate(slots)),
               design.electric, fmt(design.wind), t_max, t_min, rank))


def measure(designs, times, tool):
    """Each design's finished count in the rhythm sweep, played as stages of a copy of the
    resources."""
    work = tempfile.mkdtemp(prefix="tekko-stages-")
    try:
        root = os.path.join(work, "resources")
        shutil.copytree(os.path.join(ROOT, "resources"), root)
        rows = [stage_row(k + 1, d, times) for k, d in enumerate(designs)]
        with open(os.path.join(root, "Table", "tb_stage.xml"), "w") as f:
            f.write("<Table>\n" + "\n".join(rows) + "\n</Table>\n")
        done = subprocess.run([tool, "difficulty", "--levels", "1-%d" % len(designs),
                               "--resources", root], capture_output=True, text=True)
        found = {}
        for line in done.stdout.splitlines():
            m = re.match(r"level (\d+): theme \d, \d+ rhythms, (\d+) finished", line)
            if m:
                found[designs[int(m.group(1)) - 1].key()] = int(m.group(2))
        if len(found) != len(designs):
            sys.exit("the sweep measured %d of %d designs:\n%s" % (len(found), len(designs),
                                                                     done.stdout + done.stderr))
        return found
    finally:
        shutil.rmtree(work)


def read_shares():
    shares = {}
    if os.path.exists(SHARES_FILE):
        with open(SHARES_FILE) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    key, _, finished = line.rstrip("\n").rpartition(" ")
                    shares[key] = int(finished)
    return shares


def write_shares(shares):
    with open(SHARES_FILE, "w") as f:
        f.write("# Written by tools/stages/make_stages.py --measure: each candidate stage design\n"
                "# (theme, blocks after the start block, wind, live rails) and how many of the %d\n"
                "# rhythms of \"tekko-tool difficulty\" finish it.\n" % SWEEP_RHYTHMS)
        for key in sorted(shares):
            f.write("%s %d\n" % (key, shares[key]))


def stage_plan(blocks, tool):
    """(level, design) for the levels and the weekly stages."""
    rnd = random.Random(4711)
    themes = {level: THEME_CYCLE[(level - 1) % len(THEME_CYCLE)] for level in range(1, LEVELS + 1)}
    counts = {t: list(themes.values()).count(t) for t in range(1, 5)}
    pools = {t: design_pool(t, counts[t] * POOL_PER_STAGE, blocks, rnd) for t in range(1, 5)}
    every = [d for t in range(1, 5) for d in pools[t]]
    shares = read_shares()
    if tool:
        # Designs measured before keep their counts: remove the file to measure afresh after
        # a change to the blocks or the creature.
        shares = {d.key(): shares[d.key()] for d in every if d.key() in shares}
        fresh = [d for d in every if d.key() not in shares]
        if fresh:
            shares.update(measure(fresh, block_times(blocks), tool))
        write_shares(shares)
    missing = [d.key() for d in every if d.key() not in shares]
    if missing:
        sys.exit("no sweep for %d designs (%s ...): run make_stages.py --measure "
                 "build/src/main/tekko-tool" % (len(missing), missing[0]))
    share = {d.key(): shares[d.key()] / SWEEP_RHYTHMS for d in every}
    plan = []
    seen = set()
    hardest = {t: 1.0 for t in range(1, 5)}
    placed = {t: 0 for t in range(1, 5)}
    left = {t: list(pools[t]) for t in range(1, 5)}
    for level in range(1, LEVELS + 1):
        t = themes[level]
        pool = left[t]
        # The target follows the theme's own designs from its easiest to its hardest.
        ranked = sorted((share[d.key()] for d in pools[t]), reverse=True)
        target = ranked[round(placed[t] * (len(ranked) - 1) / max(1, counts[t] - 1))]
        fits = [d for d in pool if len(d.obstacles() - seen) <= 1] or pool
        calm = [d for d in fits if share[d.key()] <= hardest[t] + TOLERANCE]
        if calm:
            choice = min(calm, key=lambda d: (abs(share[d.key()] - target),
                                              len(d.obstacles() - seen)))
        else:
            choice = min(fits, key=lambda d: share[d.key()])
        pool.remove(choice)
        seen |= choice.obstacles()
        hardest[t] = min(hardest[t], share[choice.key()])
        placed[t] += 1
        plan.append((level, choice))
    # The weekly stages: the themes in turn as the ladder goes on past its end, each a design
    # of its theme left over, of about a third's finishing share.
    for k, level in enumerate(WEEKLY):
        t = THEME_CYCLE[(60 + k * 5 - 1) % len(THEME_CYCLE)]
        choice = min(left[t], key=lambda d: abs(share[d.key()] - 0.35))
        left[t].remove(choice)
        plan.append((level, choice))
    return plan


def trap_codes(count):
    """The trap codes a block with that many traps may be given ("" for none)."""
    return {0: [""], 1: ["1"], 2: ["1", "01", "11"]}[count]


def main():
    args = sys.argv[1:]
    tool = None
    if args[:1] == ["--measure"] and len(args) == 2:
        tool = args[1]
    elif args:
        sys.exit("usage: make_stages.py [--measure TEKKO_TOOL]")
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

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    quest_rows = write_quest_content()
    times = block_times(blocks)
    lines += [stage_row(level, design, times) for level, design in stage_plan(blocks, tool)]
    lines += quest_rows
    lines.append("</Table>")
    with open(os.path.join(TABLE_DIR, "tb_stage.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
