#!/usr/bin/env python3
# Writes the board art (tiles, marker, stars, ball, countdown, buttons, header panels).
import os, math, re
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'Art')
S = 195.0          # tile picture size; tracks meet every edge at its midpoint
H = S / 2
TRACK_OUT, TRACK_IN, TRACK_LINE = 58, 40, 4

def svg(w, h, body, defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="0 0 {w:g} {h:g}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')

def _percent(m):
    return f'{m.group(1)}="{float(m.group(2)) * 100:g}%"'

def gradients_in_percent(text):
    # The rasteriser reads bare fractions on gradients as user units; percentages are unambiguous.
    def fix(tag):
        return re.sub(r'\b(x1|y1|x2|y2|cx|cy|r|fx|fy|offset)="([0-9.]+)"', _percent, tag.group(0))
    return re.sub(r'<(linearGradient|radialGradient|stop)\b[^>]*>', fix, text)

def write(rel, text):
    text = gradients_in_percent(text)
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)

# SVG y grows downwards: Up is the top edge.
MID = {'up': (H, 0), 'down': (H, S), 'left': (0, H), 'right': (S, H)}
INWARD = {'up': (0, 1), 'down': (0, -1), 'left': (1, 0), 'right': (-1, 0)}

def track_d(a, b):
    """Centre line from side a to side b; bends are the same cubic the ball follows."""
    pa, pb = MID[a], MID[b]
    if INWARD[a][0] == -INWARD[b][0] and INWARD[a][1] == -INWARD[b][1]:
        return f'M{pa[0]:g} {pa[1]:g} L{pb[0]:g} {pb[1]:g}'
    k = 0.56 * H
    c1 = (pa[0] + INWARD[a][0] * k, pa[1] + INWARD[a][1] * k)
    c2 = (pb[0] + INWARD[b][0] * k, pb[1] + INWARD[b][1] * k)
    return f'M{pa[0]:g} {pa[1]:g} C{c1[0]:g} {c1[1]:g} {c2[0]:g} {c2[1]:g} {pb[0]:g} {pb[1]:g}'

def stub_d(side, behind=0.075 * S):
    """From a point just behind the centre out through one side (start and goal)."""
    ix, iy = INWARD[side]
    sx, sy = H + ix * behind, H + iy * behind
    p = MID[side]
    return f'M{sx:g} {sy:g} L{p[0]:g} {p[1]:g}'

PAL = {
    'normal': dict(top='#fff3d6', bottom='#f0cf8f', edge='#c99a55', hi='#fffaf0', lo='#b98446',
                   groove='#6b4a2b', bed='#a8794a', line='#ffe2a8', grain='#d9a864'),
    'fixed': dict(top='#6d7a8c', bottom='#434d5c', edge='#2c333e', hi='#97a5b8', lo='#262c35',
                  groove='#20252d', bed='#4d5869', line='#a9bbd3', grain='#56627352'),
}

def tile_defs(kind):
    p = PAL[kind]
    return (f'<linearGradient id="face" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{p["top"]}"/><stop offset="1" stop-color="{p["bottom"]}"/>'
            f'</linearGradient>')

def tile_base(kind):
    p = PAL[kind]
    r = 20
    out = [f'<rect x="0" y="0" width="{S:g}" height="{S:g}" rx="{r}" fill="{p["lo"]}"/>',
           f'<rect x="0" y="0" width="{S - 5:g}" height="{S - 5:g}" rx="{r}" fill="{p["hi"]}"/>',
           f'<rect x="5" y="5" width="{S - 10:g}" height="{S - 10:g}" rx="{r - 4}" fill="url(#face)"/>',
           f'<rect x="5" y="5" width="{S - 10:g}" height="{S - 10:g}" rx="{r - 4}" fill="none" '
           f'stroke="{p["edge"]}" stroke-width="2" opacity="0.6"/>']
    if kind == 'normal':
        for i, y in enumerate((34, 71, 124, 161)):
            out.append(f'<path d="M14 {y} C60 {y - 8 + 4 * i} 130 {y + 9 - 3 * i} 181 {y - 2}" '
                       f'fill="none" stroke="{p["grain"]}" stroke-width="2" opacity="0.45"/>')
    else:
        for cx in (22, S - 22):
            for cy in (22, S - 22):
                out.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="8" fill="#2a3039"/>'
                           f'<circle cx="{cx:g}" cy="{cy:g}" r="6" fill="#aab6c6"/>'
                           f'<circle cx="{cx - 2:g}" cy="{cy - 2:g}" r="2.5" fill="#eef3f9"/>')
        out.append(f'<rect x="12" y="12" width="{S - 24:g}" height="{S - 24:g}" rx="12" fill="none" '
                   f'stroke="#2a3039" stroke-width="2" stroke-dasharray="6 8" opacity="0.5"/>')
    return out

def track(kind, d):
    p = PAL[kind]
    return [f'<path d="{d}" fill="none" stroke="{p["groove"]}" stroke-width="{TRACK_OUT}"/>',
            f'<path d="{d}" fill="none" stroke="{p["bed"]}" stroke-width="{TRACK_IN}"/>',
            f'<path d="{d}" fill="none" stroke="{p["line"]}" stroke-width="{TRACK_LINE}" '
            f'stroke-dasharray="14 12"/>']

PIECES = [('up', 'down'), ('left', 'right'), ('left', 'up'), ('up', 'right'),
          ('right', 'down'), ('down', 'left')]

def make_tiles():
    for kind in ('normal', 'fixed'):
        for a, b in PIECES:
            body = tile_base(kind) + track(kind, track_d(a, b))
            write(f'Tiles/{kind}_{a}_{b}.svg', svg(S, S, '\n'.join(body), tile_defs(kind)))
        write(f'Tiles/{kind}_blank.svg', svg(S, S, '\n'.join(tile_base(kind)), tile_defs(kind)))
    for side in MID:
        # Start: a green launch pad the track leaves from.
        body = tile_base('normal') + track('normal', stub_d(side))
        body += [f'<circle cx="{H:g}" cy="{H:g}" r="44" fill="#2e7d32"/>',
                 f'<circle cx="{H:g}" cy="{H:g}" r="38" fill="#4caf50"/>',
                 f'<circle cx="{H:g}" cy="{H:g}" r="27" fill="none" stroke="#e8f5e9" stroke-width="5"/>',
                 f'<circle cx="{H - 12:g}" cy="{H - 14:g}" r="9" fill="#ffffff" opacity="0.35"/>']
        write(f'Tiles/start_{side}.svg', svg(S, S, '\n'.join(body), tile_defs('normal')))
        # Goal: a cup ringed in gold and chequers at the end of the track.
        body = tile_base('normal') + track('normal', stub_d(side))
        ring = []
        for i in range(16):
            a0, a1 = i * math.pi / 8, (i + 1) * math.pi / 8
            col = '#ffffff' if i % 2 else '#222222'
            x0, y0 = H + 44 * math.cos(a0), H + 44 * math.sin(a0)
            x1, y1 = H + 44 * math.cos(a1), H + 44 * math.sin(a1)
            ring.append(f'<path d="M{H:g} {H:g} L{x0:.2f} {y0:.2f} A44 44 0 0 1 {x1:.2f} {y1:.2f} Z" '
                        f'fill="{col}"/>')
        body += ring + [f'<circle cx="{H:g}" cy="{H:g}" r="36" fill="#f2b632"/>',
                        f'<circle cx="{H:g}" cy="{H:g}" r="29" fill="#3a2414"/>',
                        f'<circle cx="{H:g}" cy="{H + 4:g}" r="24" fill="#1c110a"/>']
        write(f'Tiles/goal_{side}.svg', svg(S, S, '\n'.join(body), tile_defs('normal')))

def make_marker():
    # A round badge with a clockwise arrow, the sign of a tile that turns when tapped.
    w = 60
    c = w / 2
    r = 14
    s, e = math.radians(200), math.radians(470)  # y grows downwards: rising angles run clockwise
    x0, y0 = c + r * math.cos(s), c + r * math.sin(s)
    x1, y1 = c + r * math.cos(e), c + r * math.sin(e)
    tx, ty = -math.sin(e), math.cos(e)
    nx, ny = math.cos(e), math.sin(e)
    head = (f'M{x1 + tx * 9:.2f} {y1 + ty * 9:.2f} L{x1 + nx * 8 - tx * 3:.2f} {y1 + ny * 8 - ty * 3:.2f} '
            f'L{x1 - nx * 8 - tx * 3:.2f} {y1 - ny * 8 - ty * 3:.2f} Z')
    body = (f'<circle cx="{c}" cy="{c + 2}" r="27" fill="#000000" opacity="0.25"/>'
            f'<circle cx="{c}" cy="{c}" r="27" fill="#1b6fa8"/>'
            f'<circle cx="{c}" cy="{c}" r="24" fill="url(#badge)"/>'
            f'<path d="M{x0:.2f} {y0:.2f} A{r} {r} 0 1 1 {x1:.2f} {y1:.2f}" fill="none" '
            f'stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{head}" fill="#ffffff"/>')
    defs = ('<linearGradient id="badge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5cc3ff"/>'
            '<stop offset="1" stop-color="#1b7fc4"/></linearGradient>')
    write('Tiles/rotate.svg', svg(w, w, body, defs))

def star_path(cx, cy, ro, ri):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = ro if i % 2 == 0 else ri
        pts.append(f'{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}')
    return 'M' + ' L'.join(pts) + ' Z'

def make_stars():
    w = 64
    defs = ('<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff27a"/>'
            '<stop offset="0.55" stop-color="#ffc21a"/><stop offset="1" stop-color="#f08c00"/></linearGradient>')
    body = (f'<path d="{star_path(32, 35, 30, 13)}" fill="#8a4b00" opacity="0.35"/>'
            f'<path d="{star_path(32, 32, 30, 13)}" fill="url(#gold)" stroke="#c86a00" stroke-width="2.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="{star_path(28, 26, 8, 3.5)}" fill="#ffffff" opacity="0.7"/>')
    write('Stars/star.svg', svg(w, w, body, defs))
    body = (f'<path d="{star_path(32, 32, 30, 13)}" fill="#000000" opacity="0.25" stroke="#ffffff" '
            f'stroke-opacity="0.35" stroke-width="2.5" stroke-linejoin="round"/>')
    write('Stars/star_slot.svg', svg(w, w, body))

def make_ball():
    w = 48
    defs = ('<radialGradient id="shade" cx="0.36" cy="0.32" r="0.72">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.22" stop-color="#ff8a7a"/>'
            '<stop offset="0.75" stop-color="#d3293c"/><stop offset="1" stop-color="#8e1424"/>'
            '</radialGradient>')
    body = ('<circle cx="25" cy="27" r="21" fill="#000000" opacity="0.28"/>'
            '<circle cx="24" cy="24" r="21" fill="url(#shade)"/>'
            '<ellipse cx="17" cy="15" rx="7" ry="4.5" fill="#ffffff" opacity="0.85"/>'
            '<circle cx="31" cy="33" r="9" fill="#ffffff" opacity="0.07"/>')
    write('Ball/ball_0.svg', svg(w, w, body, defs))
    # The heading part: a seam band that turns with the direction of travel.
    body = ('<path d="M10 24 C16 19 32 19 38 24" fill="none" stroke="#ffffff" stroke-width="2.5" '
            'stroke-linecap="round" opacity="0.45"/>'
            '<path d="M24 5 L28 11 L20 11 Z" fill="#ffffff" opacity="0.5"/>')
    write('Ball/ball_0_content.svg', svg(w, w, body))
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffd0c8" '
            'stop-opacity="0.9"/><stop offset="1" stop-color="#ff6a55" stop-opacity="0"/></radialGradient>')
    write('Ball/trail.svg', svg(24, 24, '<circle cx="12" cy="12" r="12" fill="url(#glow)"/>', defs))

# Digits as strokes (the rasteriser draws no text): points on a 0..40 x 0..60 box.
DIGITS = {
    0: 'M20 2 C6 2 2 16 2 30 C2 44 6 58 20 58 C34 58 38 44 38 30 C38 16 34 2 20 2 Z',
    1: 'M8 14 L22 2 L22 58',
    2: 'M4 14 C6 4 14 2 20 2 C30 2 37 8 37 17 C37 30 20 38 4 58 L38 58',
    3: 'M5 8 C10 3 15 2 20 2 C30 2 36 8 36 15 C36 24 29 29 18 29 C31 29 38 35 38 44 '
       'C38 53 30 58 20 58 C13 58 7 56 3 51',
    4: 'M30 58 L30 2 L2 42 L40 42',
    5: 'M36 3 L9 3 L6 27 C11 24 15 23 20 23 C31 23 38 30 38 40 C38 51 30 58 20 58 C13 58 7 55 3 50',
}

def make_countdown():
    w = 84
    defs = ('<linearGradient id="disc" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#ffe6b0"/></linearGradient>')
    for n, d in DIGITS.items():
        body = (f'<circle cx="42" cy="45" r="38" fill="#000000" opacity="0.25"/>'
                f'<circle cx="42" cy="42" r="38" fill="#e0562c"/>'
                f'<circle cx="42" cy="42" r="33" fill="url(#disc)"/>'
                f'<g transform="translate(27.6,23.4) scale(0.72,0.62)"><path d="{d}" fill="none" '
                f'stroke="#5a3a20" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/></g>')
        write(f'Countdown/digit_{n}.svg', svg(w, w, body, defs))
    # The barrier stands across a horizontal track; the countdown turns it for vertical ones.
    bw, bh = 26, 84
    stripes = ''.join(f'<path d="M4 {y} L22 {y - 10} L22 {y + 4} L4 {y + 14} Z" fill="#ffffff"/>'
                      for y in range(8, 80, 24))
    body = (f'<rect x="3" y="3" width="22" height="80" rx="6" fill="#000000" opacity="0.25"/>'
            f'<rect x="2" y="0" width="22" height="80" rx="6" fill="#e53935"/>'
            f'<g>{stripes}</g>'
            f'<rect x="2" y="0" width="22" height="80" rx="6" fill="none" stroke="#8e1b1b" stroke-width="2.5"/>'
            f'<circle cx="13" cy="6" r="4" fill="#ffd54f"/><circle cx="13" cy="74" r="4" fill="#ffd54f"/>')
    write('Countdown/roadblock.svg', svg(bw, bh, body))

def button(name, glyph, face=('#ffb74d', '#f57c00'), rim='#b45400', glyph_col='#ffffff'):
    w = 150
    defs = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{face[0]}"/>'
            f'<stop offset="1" stop-color="{face[1]}"/></linearGradient>')
    body = (f'<circle cx="75" cy="80" r="68" fill="#000000" opacity="0.25"/>'
            f'<circle cx="75" cy="75" r="68" fill="{rim}"/>'
            f'<circle cx="75" cy="71" r="62" fill="url(#face)"/>'
            f'<ellipse cx="75" cy="40" rx="42" ry="18" fill="#ffffff" opacity="0.22"/>'
            f'<g fill="none" stroke="{glyph_col}" stroke-width="12" stroke-linecap="round" '
            f'stroke-linejoin="round">{glyph}</g>')
    write(f'Buttons/{name}.svg', svg(w, w, body, defs))

def make_buttons():
    arrow_l = ('<path d="M50 60 L98 60 C114 60 122 72 122 86 C122 100 112 110 98 110 L66 110"/>'
               '<path d="M64 42 L44 60 L64 78"/>')
    arrow_r = ('<path d="M100 60 L52 60 C36 60 28 72 28 86 C28 100 38 110 52 110 L84 110"/>'
               '<path d="M86 42 L106 60 L86 78"/>')
    button('undo', arrow_l)
    button('undo_disabled', arrow_l, face=('#c9c9c9', '#9a9a9a'), rim='#6f6f6f', glyph_col='#eeeeee')
    button('redo', arrow_r)
    button('accelerate', '<path d="M42 44 L72 72 L42 100"/><path d="M78 44 L108 72 L78 100"/>',
           face=('#7ee07e', '#2e9d3a'), rim='#1d6b26')
    button('skip', '<path d="M48 44 L48 100 L94 72 Z" fill="#ffffff"/><path d="M108 44 L108 100"/>',
           face=('#90caf9', '#1e88e5'), rim='#0d5aa7')
    button('hint', '<path d="M60 98 L90 98"/><path d="M64 114 L86 114"/>'
           '<path d="M60 90 C60 78 46 72 46 56 C46 40 60 30 75 30 C90 30 104 40 104 56 '
           'C104 72 90 78 90 90 Z"/>', face=('#fff176', '#fbc02d'), rim='#b28704', glyph_col='#7a4b00')
    button('guide_hint', '<path d="M62 118 L62 62 C62 52 78 52 78 62 L78 84 L104 90 C112 92 114 98 112 106 '
           'L106 118"/><path d="M50 40 L58 48"/><path d="M70 28 L70 38"/><path d="M90 40 L82 48"/>',
           face=('#ce93d8', '#8e24aa'), rim='#5c1570')
    button('replay', '<path d="M106 74 C106 92 92 106 75 106 C58 106 44 92 44 74 C44 56 58 42 75 42 L96 42"/>'
           '<path d="M86 26 L102 42 L86 58"/>', face=('#80deea', '#00acc1'), rim='#00737f')
    button('pause', '<path d="M60 46 L60 98"/><path d="M90 46 L90 98"/>',
           face=('#ffab91', '#f4511e'), rim='#a32d0c')

def make_header():
    w, h = 1080, 300
    defs = ('<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7b4f2c"/>'
            '<stop offset="1" stop-color="#4e3019"/></linearGradient>')
    body = ('<rect x="0" y="0" width="1080" height="300" fill="url(#bar)"/>'
            '<rect x="0" y="288" width="1080" height="12" fill="#2f1c0e"/>'
            '<rect x="0" y="0" width="1080" height="6" fill="#a7774b"/>')
    write('Header/header_back.svg', svg(w, h, body, defs))
    def panel(name, slots):
        # Dark, so the cream labels and white counters read well on it.
        pw, ph = 720, 120
        cells = ''.join(f'<rect x="{12 + i * (696 / slots):.1f}" y="12" width="{696 / slots - 12:.1f}" '
                        f'height="92" rx="18" fill="#5b3a22" opacity="0.55"/>' for i in range(slots))
        body = (f'<rect x="0" y="4" width="{pw}" height="{ph - 4}" rx="26" fill="#1f120a" opacity="0.6"/>'
                f'<rect x="0" y="0" width="{pw}" height="{ph - 6}" rx="26" fill="#3b2414"/>'
                f'<rect x="3" y="3" width="{pw - 6}" height="{ph - 12}" rx="23" fill="none" '
                f'stroke="#a7774b" stroke-width="2" opacity="0.7"/>{cells}')
        write(f'Header/{name}.svg', svg(pw, ph, body))
    panel('panel_moves', 3)   # moves, target, best
    panel('panel_remain', 2)  # moves, moves left
    body = ('<rect x="0" y="0" width="300" height="96" rx="48" fill="#2f1c0e" opacity="0.7"/>'
            '<rect x="6" y="6" width="288" height="84" rx="42" fill="#fff3d6" opacity="0.15"/>')
    write('Header/gem_region.svg', svg(300, 96, body))
    defs = ('<linearGradient id="gem" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ff8fb1"/>'
            '<stop offset="1" stop-color="#c2185b"/></linearGradient>')
    body = ('<path d="M16 4 L48 4 L62 22 L32 60 L2 22 Z" fill="url(#gem)" stroke="#7a0f3a" stroke-width="2.5" '
            'stroke-linejoin="round"/><path d="M2 22 L62 22 M16 4 L24 22 L32 60 L40 22 L48 4" fill="none" '
            'stroke="#ffffff" stroke-opacity="0.45" stroke-width="2"/>'
            '<path d="M18 8 L26 8 L22 18 Z" fill="#ffffff" opacity="0.7"/>')
    write('Header/ruby.svg', svg(64, 64, body, defs))
    body = ('<rect x="0" y="0" width="880" height="44" rx="22" fill="#2f1c0e"/>'
            '<rect x="4" y="4" width="872" height="36" rx="18" fill="#000000" opacity="0.35"/>')
    write('Header/time_back.svg', svg(880, 44, body))
    defs = ('<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9f27c"/>'
            '<stop offset="1" stop-color="#43a047"/></linearGradient>')
    body = ('<rect x="0" y="0" width="872" height="36" rx="18" fill="url(#fill)"/>'
            '<rect x="12" y="5" width="848" height="9" rx="4.5" fill="#ffffff" opacity="0.35"/>')
    write('Header/time_fill.svg', svg(872, 36, body, defs))
    body = ('<rect x="0" y="4" width="420" height="116" rx="26" fill="#1f120a" opacity="0.6"/>'
            '<rect x="0" y="0" width="420" height="114" rx="26" fill="#3b2414"/>'
            '<rect x="3" y="3" width="414" height="108" rx="23" fill="none" stroke="#a7774b" '
            'stroke-width="2" opacity="0.7"/>'
            '<rect x="12" y="12" width="192" height="90" rx="18" fill="#5b3a22" opacity="0.55"/>'
            '<rect x="216" y="12" width="192" height="90" rx="18" fill="#5b3a22" opacity="0.55"/>')
    write('Header/panel_score.svg', svg(420, 120, body))

make_tiles(); make_marker(); make_stars(); make_ball(); make_countdown(); make_buttons(); make_header()

def make_guide():
    # The guide's dotted outline round the tile to move, and the pointing hand.
    body = ('<rect x="4" y="4" width="187" height="187" rx="22" fill="#ffffff" fill-opacity="0.12" '
            'stroke="#ffffff" stroke-width="7" stroke-dasharray="16 12" stroke-linecap="round"/>')
    write('Guide/dot_line_box.svg', svg(S, S, body))
    body = ('<path d="M46 112 L46 46 C46 34 64 34 64 46 L64 78 L64 64 C64 54 80 54 80 64 L80 80 '
            'L80 70 C80 60 96 60 96 70 L96 84 L96 78 C96 70 110 70 110 78 L110 104 C110 124 100 136 84 136 '
            'L66 136 C56 136 50 132 44 124 L26 98 C20 90 30 82 38 88 Z" fill="#000000" opacity="0.25" '
            'transform="translate(4,5)"/>'
            '<path d="M46 112 L46 46 C46 34 64 34 64 46 L64 78 L64 64 C64 54 80 54 80 64 L80 80 '
            'L80 70 C80 60 96 60 96 70 L96 84 L96 78 C96 70 110 70 110 78 L110 104 C110 124 100 136 84 136 '
            'L66 136 C56 136 50 132 44 124 L26 98 C20 90 30 82 38 88 Z" fill="#ffe0c2" stroke="#5a3a20" '
            'stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M50 40 L60 40" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>')
    write('Guide/hand.svg', svg(140, 140, body))

make_guide()
