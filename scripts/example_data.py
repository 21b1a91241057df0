#!/usr/bin/env python3
"""Writes the data files that the usage examples of the Java documentation read.

  examples/patients.txt  1,000 patients of the chest clinic (examples/chest_clinic.xvrk): each
                         record is one forward sample of the network, its eight variables as
                         tab-separated columns under a header line, no cell missing.
  examples/survey.txt    500 answers to four questions, coded 0 to 3 as integers: Q1 at random,
                         Q2 and Q3 most often Q1's answer, Q4 most often Q3's.

The seeds are fixed, so the files come out the same on every run:
  python3 scripts/example_data.py
"""
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The chest clinic's tables, as examples/chest_clinic.xvrk gives them: for each variable its
# states, its parents and P(first state | parents), one entry per configuration of the parents
# (the last parent varying fastest). TbOrCancer is the deterministic "yes unless both are absent".
CHEST_CLINIC = [
    ("VisitAsia", ("visit", "no_visit"), (), [0.01]),
    ("Smoker", ("smoker", "non_smoker"), (), [0.5]),
    ("Tuberculosis", ("present", "absent"), ("VisitAsia",), [0.05, 0.01]),
    ("LungCancer", ("present", "absent"), ("Smoker",), [0.1, 0.01]),
    ("Bronchitis", ("present", "absent"), ("Smoker",), [0.6, 0.3]),
    ("TbOrCancer", ("yes", "no"), ("Tuberculosis", "LungCancer"), [1.0, 1.0, 1.0, 0.0]),
    ("XRay", ("abnormal", "normal"), ("TbOrCancer",), [0.98, 0.05]),
    ("Dyspnoea", ("present", "absent"), ("TbOrCancer", "Bronchitis"), [0.9, 0.7, 0.8, 0.1]),
]


def patients(count, seed):
    rng = random.Random(seed)
    lines = ["\t".join(name for name, _, _, _ in CHEST_CLINIC)]
    for _ in range(count):
        index = {}
        for name, _, parents, first in CHEST_CLINIC:
            row = 0
            for parent in parents:
                row = row * 2 + index[parent]
            index[name] = 0 if rng.random() < first[row] else 1
        lines.append("\t".join(states[index[name]] for name, states, _, _ in CHEST_CLINIC))
    return "\n".join(lines) + "\n"


def survey(count, seed):
    rng = random.Random(seed)
    lines = ["Q1,Q2,Q3,Q4"]
    for _ in range(count):
        q1 = rng.randrange(4)
        q2 = q1 if rng.random() < 0.8 else rng.randrange(4)
        q3 = q1 if rng.random() < 0.8 else rng.randrange(4)
        q4 = q3 if rng.random() < 0.8 else rng.randrange(4)
        lines.append(f"{q1},{q2},{q3},{q4}")
    return "\n".join(lines) + "\n"


def main():
    for name, text in (("patients.txt", patients(1000, 42)), ("survey.txt", survey(500, 7))):
        with open(os.path.join(ROOT, "examples", name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
