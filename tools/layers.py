#!/usr/bin/env python3
"""Checks the include layering of src/. Each folder under src/ is a layer; a file may include its
own folder and the layers below it, never one above. The services share one layer and use only
base and objects, apart from the arrows in SERVICE_ARROWS; gui uses base alone. An include
running up a layer, or a cycle between folders, ties folders together so none can be built,
tested or understood on its own, so either one fails the test run.

    tools/layers.py [--root DIR] [--dot]

scans DIR/src (default: the repository holding this script); prints each problem as
`file:line: problem` and each cycle between folders and exits 1, or prints a summary and exits 0.
Only quoted includes count; angle-bracket ones are libraries. --dot prints the folder graph for
`tools/layers.py --dot | dot -Tpng -o docs/architecture.png` (problems then go to stderr).
"""
import argparse
import os
import re
import sys
from collections import deque

# Folder under src/ -> layer, lowest first.
RANKS = {
    "base": 1,  # the log, vector maths, key names
    "objects": 2,  # game objects, components, registries
    "settings": 3, "input": 3, "physics": 3, "rendering": 3, "resources": 3, "gui": 3,
    "gameplay": 4,
    "states": 5,
    "app": 6,  # Game, GuiManager, main
}
SERVICES = {folder for folder, rank in RANKS.items() if rank == 3}
# Folders that may use fewer layers than their rank gives: the gui stays free of game objects.
NARROWED = {"gui": {"base"}}
# The only includes allowed from one service to another.
SERVICE_ARROWS = {
    ("rendering", "physics"),  # the collider overlay draws physics shapes
    ("resources", "gui"),  # GUI textures are assets
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')


def rule_broken(src, dst):
    """What is wrong with folder src including folder dst, or None."""
    if dst not in RANKS:
        return "include of folder '%s', which is not in the layer table" % dst
    if src == dst or src not in RANKS or (src, dst) in SERVICE_ARROWS:
        return None
    if src in NARROWED and dst not in NARROWED[src]:
        return "%s may include only %s, not %s" % (src, ", ".join(sorted(NARROWED[src])), dst)
    if src in SERVICES and dst in SERVICES:
        return "service %s may not include service %s" % (src, dst)
    if RANKS[dst] >= RANKS[src]:
        return "upward include: %s (layer %d) includes %s (layer %d)" % (
            src, RANKS[src], dst, RANKS[dst])
    return None


def scan(root):
    """Returns (problems, folders, edges, files): problems as (file, line, text), the folders
    holding sources, {(from, to): includes} between different folders, and the file count."""
    problems, folders, edges, files = [], set(), {}, 0
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, "src")):
        dirnames.sort()
        for name in sorted(n for n in filenames if n.endswith((".hpp", ".cpp"))):
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            parts = rel.split("/")
            folder = parts[1] if len(parts) > 2 else None
            files += 1
            folders.add(folder)
            if folder not in RANKS:
                problems.append((rel, 1, "folder '%s' is not in the layer table" % folder
                                 if folder else "source file outside any layer folder"))
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    steps = target.split("/")
                    if "." in steps or ".." in steps:
                        problems.append((rel, number, 'relative include "%s"; name it from src/ '
                                         'as "folder/file"' % target))
                        continue
                    if len(steps) == 1:
                        # A bare name is found beside the including file; anything else would
                        # depend on an extra include path that hides the real folder.
                        if not os.path.isfile(os.path.join(dirpath, target)):
                            problems.append((rel, number, 'include "%s" names no folder and no '
                                             'file beside this one' % target))
                        continue
                    dst = steps[0]
                    broken = rule_broken(folder, dst)
                    if broken:
                        problems.append((rel, number, broken))
                    if folder and folder != dst:
                        edges[folder, dst] = edges.get((folder, dst), 0) + 1
    return problems, folders - {None}, edges, files


def paths_from(graph, start, within):
    """The shortest path from start to every node of within it reaches, as lists."""
    paths, queue = {start: [start]}, deque([start])
    while queue:
        node = queue.popleft()
        for nxt in sorted(graph[node]):
            if nxt in within and nxt not in paths:
                paths[nxt] = paths[node] + [nxt]
                queue.append(nxt)
    return paths


def cycles(edges):
    """One closed walk along real edges through every strongly connected set of 2+ folders."""
    graph = {folder: set() for edge in edges for folder in edge}
    for a, b in edges:
        graph[a].add(b)
    reach = {node: paths_from(graph, node, graph) for node in graph}
    seen, found = set(), []
    for node in sorted(graph):
        if node in seen:
            continue
        component = sorted(m for m in reach[node] if node in reach[m])
        seen.update(component)
        if len(component) < 2:
            continue
        walk, left = [node], set(component) - {node}
        while left:
            paths = paths_from(graph, walk[-1], component)
            nearest = min(left, key=lambda m: (len(paths[m]), m))
            walk += paths[nearest][1:]
            left -= set(walk)
        walk += paths_from(graph, walk[-1], component)[node][1:]
        found.append(walk)
    return found


def dot(folders, edges):
    """A Graphviz digraph, includer above included, so every allowed arrow points down."""
    shown = folders | {f for edge in edges for f in edge}
    out = ["digraph layers {", '  node [shape=box, style=rounded, fontname="Helvetica"];',
           '  edge [fontname="Helvetica", fontsize=10];']
    rows = []
    for rank in sorted(set(RANKS.values()), reverse=True):
        row = sorted(f for f in shown if RANKS.get(f) == rank)
        if row:
            rows.append(row)
            out.append("  { rank=same; %s }" % " ".join('"%s";' % f for f in row))
    for folder in sorted(shown - set(RANKS)):
        out.append('  "%s" [color=red, fontcolor=red];' % folder)
    for upper, lower in zip(rows, rows[1:]):
        # Keeps the rows in layer order even when wrong-way edges would pull them about.
        out.append('  "%s" -> "%s" [style=invis];' % (upper[0], lower[0]))
    for (a, b), count in sorted(edges.items()):
        bad = ", color=red, fontcolor=red, constraint=false" if rule_broken(a, b) else ""
        out.append('  "%s" -> "%s" [label=%d%s];' % (a, b, count, bad))
    out.append("}")
    return "\n".join(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks the include layering of src/.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(
        __file__))), help="the repository to check (default: the one holding this script)")
    parser.add_argument("--dot", action="store_true", help="print the folder graph for Graphviz")
    args = parser.parse_args(argv)
    if not os.path.isdir(os.path.join(args.root, "src")):
        print("no src/ folder in %s" % args.root, file=sys.stderr)
        return 2
    problems, folders, edges, files = scan(args.root)
    report = ["%s:%d: %s" % p for p in sorted(problems)]
    report += ["cycle: " + " -> ".join(walk) for walk in cycles(edges)]
    out = sys.stderr if args.dot else sys.stdout
    if args.dot:
        print(dot(folders, edges))
    for line in report:
        print(line, file=out)
    if report:
        print("%d layering problems" % len(report), file=out)
        return 1
    if not args.dot:
        print("layers ok: %d folders, %d files, %d include edges between folders (%d includes)"
              % (len(folders), files, len(edges), sum(edges.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
