#!/usr/bin/env python3
"""The layer check against small source trees whose faults are known."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "layer_order.py")


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class LayerOrderTest(unittest.TestCase):
    def tree(self, files):
        """A source root holding `files` (relative path -> text), plus an empty core/."""
        root = tempfile.mkdtemp(prefix="plx_layers_")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "core"), exist_ok=True)
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        return root

    def test_each_upward_include_is_named_with_its_file_and_line(self):
        cases = [
            # (including file, include line, refused)
            ("core/A.h", '#include "core/io/IIODrv.h"', True),
            ("core/A.cpp", '#include "model/IScenario.h"', True),
            ("core/io/A.cpp", '#include "core/ILog.h"', False),
            ("model/A.h", '#include "files/CGrd_Batch.h"', True),
            ("model/A.h", "#include <files/CGrd_Batch.h>", True),
            ("model/A.cpp", '  #  include "analysis/scan/CScanner.h"', True),
            ("files/A.cpp", '#include "model/IMetrics.h"', False),
            ("analysis/scan/A.cpp", '#include "analysis/engines/CEngine_NSTD.h"', True),
            ("analysis/scan/A.cpp", '#include "analysis/engines/results/CResultStore.h"', True),
            ("analysis/engines/A.cpp", '#include "analysis/scan/CScanner.h"', False),
            ("analysis/engines/metrics/A.cpp", '#include "analysis/engines/results/X.h"', False),
            ("analysis/engines/results/A.h", '#include "analysis/engines/metrics/MetricRecord.h"', True),
            ("analysis/engines/results/A.cpp", '#include "analysis/engines/IPLX_Engine.h"', True),
            ("analysis/engines/metrics/A.cpp", '#include "analysis/engines/CEngine_BASE.h"', True),
            ("analysis/engines/metrics/A.cpp", '#include "analysis/engines/kernels/SampleCell.h"', True),
            ("analysis/engines/results/A.cpp", '#include "analysis/scan/IAdjMatrix.h"', False),
            ("analysis/engines/A.cpp", '#include "analysis/engines/metrics/CPLX_Analyst.h"', False),
            ("analysis/engines/kernels/A.h", '#include "analysis/engines/CEngine_BASE.h"', False),
            ("analysis/engines/A.cpp", '#include "analysis/engines/kernels/CEngine_UNIK.h"', False),
            ("analysis/engines/A.cpp", '#include "plx_gui/CDLG_Run.h"', True),
            ("plx_gui/A.cpp", '#include "analysis/engines/CEngineRunner.h"', False),
            ("plx_gui/A.cpp", '#include "plx_vis/GeotiffFrame.h"', True),
            ("plx_vis/A.cpp", '#include "plx_gui/forms/X.h"', True),
            ("plx_gui/forms/A.cpp", '#include "plx_gui/PLX_Ids.h"', True),
            ("plx_gui/A.cpp", '#include "plx_gui/forms/CDLG_AboutBASE.h"', False),
            ("plx_gui/forms/A.cpp", '#include "analysis/engines/results/IResultStore.h"', False),
            ("core/A.cpp", "#include <boost/format.hpp>", False),
        ]
        for rel, line, refused in cases:
            with self.subTest(file=rel, line=line):
                root = self.tree({rel: "// first line\n" + line + "\n"})
                result = run_check(root)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                if refused:
                    self.assertIn(rel + ":2:", result.stdout)
                else:
                    self.assertEqual(result.stdout, "")

    def test_every_fault_of_a_tree_is_listed(self):
        root = self.tree({
            "core/A.h": '#include "model/IModel_CAT.h"\n#include "core/ILog.h"\n#include "files/X.h"\n',
            "model/B.cpp": '#include "core/A.h"\n',
            "files/C.cpp": '#include "analysis/scan/S.h"\n',
            "tests/core/T.cpp": '#include "plx_gui/CDLG_Run.h"\n',  # tests see every layer
        })
        result = run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(result.stdout.splitlines()), [
            "core/A.h:1: includes model/IModel_CAT.h, a higher layer",
            "core/A.h:3: includes files/X.h, a higher layer",
            "files/C.cpp:1: includes analysis/scan/S.h, a higher layer",
        ])

    def test_a_folder_that_is_no_source_root_is_refused(self):
        empty = tempfile.mkdtemp(prefix="plx_layers_")
        self.addCleanup(lambda: os.rmdir(empty))
        result = run_check(empty)
        self.assertEqual(result.returncode, 2)
        self.assertIn("not a source root", result.stderr)


if __name__ == "__main__":
    unittest.main()
