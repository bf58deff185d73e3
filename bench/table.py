"""Prints the figures that the benchmarks wrote, one JSON object a line, as one table.

    python3 bench/table.py FIGURES [FAILED-PROGRAM...]

A figure that was written twice counts as last written. A program that failed is named below the table."""

import json
import sys


def main(path, failed):
    figures = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.strip():
                figure = json.loads(line)
                figures[figure["name"]] = figure
    rows = [("figure", "measured", "", "target", "")]
    for figure in figures.values():
        met = figure.get("met")
        verdict = "" if met is None else "met" if met else "MISSED"
        rows.append((figure["name"], f"{figure['figure']:.2f}", figure["unit"], figure.get("target", ""), verdict))
    widths = [max(len(row[column]) for row in rows) for column in range(4)]
    for number, row in enumerate(rows):
        print(f"{row[0]:<{widths[0]}}  {row[1]:>{widths[1]}} {row[2]:<{widths[2]}}  {row[3]:<{widths[3]}}  {row[4]}"
              .rstrip())
        if number == 0:
            print("-" * (sum(widths) + 14))
    targets = [f for f in figures.values() if "met" in f]
    print(f"{sum(f['met'] for f in targets)} of {len(targets)} targets met")
    for program in failed:
        print(f"{program} failed: no figures from it")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
