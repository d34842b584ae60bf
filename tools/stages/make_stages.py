#!/usr/bin/env python3
"""Writes the stage content: block templates for themes 1-4 and the block, chain and stage
tables. Run from the repository root: python3 tools/stages/make_stages.py

Every block is 40 units wide. Its left join sits at local height 0 and its right join at
m_Height_End, so blocks join in any order. Theme 1 keeps the camera at height 0, so its blocks
stay level; the other themes climb and fall a little and carry a camera band.
"""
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


def block_xml(theme, slot, rnd):
    ground, rim, accent, dark = PALETTE[theme]
    grade = grade_of(slot)
    end = end_height(theme, slot, rnd)
    name = "Block_%d%02d" % (theme, slot)
    parts = []
    traps = []
    # Ground, with a pit of death for the harder blocks.
    pit = grade >= 2 and slot != 1
    if pit:
        a = rnd.uniform(12.0, 18.0)
        b = a + 4.0 + grade * 0.9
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
    if grade <= 1 or slot == 1:
        parts.append(mesh("Ceiling", [(0, top), (BLOCK, top + end), (BLOCK, top + end + 3),
                                      (0, top + 3)], rim, layer="Grap"))
    else:
        count = 4 if grade < 6 else 3
        step = BLOCK / count
        width = max(4.0, step - 1.5 - grade * 0.4)
        for i in range(count):
            x0 = i * step + (step - width) / 2
            y0 = top + end * (x0 / BLOCK) + rnd.uniform(-1.0, 1.0)
            parts.append(mesh("Beam%d" % i, [(x0, y0), (x0 + width, y0), (x0 + width, y0 + 2),
                                             (x0, y0 + 2)], rim, layer="Grap"))
    # A trap that a trap code can switch on: spikes on the floor.
    if 4 <= grade <= 8:
        x = rnd.uniform(26.0, 34.0)
        parts.append(
            '  <Object name="Spikes" tag="DeadZone" position="%s %s" active="false">\n'
            '    <BoxCollider2D size="2 1" isTrigger="true"/>\n'
            '    <SpriteRenderer shape="Triangle" color="#C0C0C0" size="2 1" sortingOrder="1"/>\n'
            '  </Object>\n' % (fmt(x), fmt(end * x / BLOCK + 0.5)))
        traps.append("Spikes")
    # Bounce pad on a few blocks.
    if slot % 4 == 3:
        parts.append(
            '  <Object name="Bounce" tag="Bounce" position="6 0.3">\n'
            '    <BoxCollider2D size="3 0.6" bounciness="1"/>\n'
            '    <SpriteRenderer shape="RoundedBox" color="%s" size="3 0.6"/>\n'
            '  </Object>\n' % accent)
    # Live rails on the factory theme: off unless the stage switches them on.
    if theme == 3 and slot != 1:
        parts.append(
            '  <Object name="Rail" position="0 %s">\n'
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
            '  <Object name="Water" layer="Water" position="20 %s">\n'
            '    <BoxCollider2D size="40 %s" isTrigger="true"/>\n'
            '  </Object>\n' % (fmt(top / 2), fmt(top + 10)))
    # The lift rail under the ceiling.
    if slot % 3 == 0:
        parts.append(
            '  <Object name="Roof" position="0 %s">\n'
            '    <LineRenderer points="0 0; 40 %s" worldSpace="false" enabled="false"/>\n'
            '  </Object>\n' % (fmt(top - 1), fmt(end)))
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
    return name, head + "".join(parts) + "</Object>\n", grade, round(time, 1), bool(traps)


def main():
    rnd = random.Random(20304)
    os.makedirs(BLOCK_DIR, exist_ok=True)
    blocks = {}  # theme -> list of (number, grade, time, has trap)
    for theme in range(1, 5):
        blocks[theme] = []
        for slot in range(1, BLOCKS_PER_THEME + 1):
            name, xml, grade, time, trap = block_xml(theme, slot, rnd)
            with open(os.path.join(BLOCK_DIR, name + ".xml"), "w") as f:
                f.write(xml)
            blocks[theme].append((theme * 100 + slot, grade, time, trap))

    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    for theme, rows in blocks.items():
        for number, grade, time, trap in rows:
            sz = "%d_1" % number if trap else str(number)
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
    theme_cycle = [1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5]
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/stages/make_stages.py. -->", "<Table>"]
    levels = list(range(1, 97)) + list(range(200, 207))
    for level in levels:
        weekly = level >= 200
        step = 60 + (level - 200) * 5 if weekly else level
        theme = theme_cycle[(step - 1) % len(theme_cycle)]
        source = 1 if theme == 5 else theme
        count = min(6, 3 + step // 24)
        top_grade = min(8, step // 11)
        rows = [r for r in blocks[source][1:] if r[1] <= top_grade]
        chosen = [blocks[source][0]] + [rnd.choice(rows) for _ in range(count - 1)]
        slots = []
        for number, grade, time, trap in chosen:
            slots.append("%d_1" % number if trap and rnd.random() < 0.5 else str(number))
        slots += [""] * (6 - len(slots))
        total = sum(r[2] for r in chosen)
        t_min = int(total * 0.9)
        t_max = int(total * 1.6) + 6
        electric = 1 if theme == 3 and step % 2 == 0 else 0
        wind = 0.0
        if theme != 4 and step % 5 == 0:
            wind = rnd.choice([-3.0, -1.5, 1.5, 3.0])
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
