"""The flat functions called through ctypes with what a careless or hostile caller passes: indexes
out of range, null and unknown addresses, sensor axes and curves that do not exist, and a null
handle. Each call gives its neutral result and changes no control."""
import ctypes
import os
import subprocess
import sys
import unittest

C_FLOAT, C_INT, C_CHAR_P, C_VOID_P, C_BOOL = ctypes.c_float, ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_bool
C_ULONG, C_DOUBLE = ctypes.c_ulong, ctypes.c_double
INT_MIN, INT_MAX = -(2**31), 2**31 - 1

# Result type and argument types after the handle, for every flat function.
SIGNATURES = {
    "start": (C_BOOL, []),
    "stop": (None, []),
    "isRunning": (C_BOOL, []),
    "getJSONUI": (C_CHAR_P, []),
    "getJSONMeta": (C_CHAR_P, []),
    "getParamsCount": (C_INT, []),
    "setParamValue": (None, [C_CHAR_P, C_FLOAT]),
    "getParamValue": (C_FLOAT, [C_CHAR_P]),
    "getParamIndex": (C_INT, [C_CHAR_P]),
    "setParamIdValue": (None, [C_INT, C_FLOAT]),
    "getParamIdValue": (C_FLOAT, [C_INT]),
    "getParamAddress": (C_CHAR_P, [C_INT]),
    "propagateAcc": (None, [C_INT, C_FLOAT]),
    "propagateGyr": (None, [C_INT, C_FLOAT]),
    "setAccConverter": (None, [C_INT, C_INT, C_INT, C_FLOAT, C_FLOAT, C_FLOAT]),
    "setGyrConverter": (None, [C_INT, C_INT, C_INT, C_FLOAT, C_FLOAT, C_FLOAT]),
    "getCPULoad": (C_FLOAT, []),
    "getScreenColor": (C_INT, []),
    "keyOn": (C_ULONG, [C_INT, C_INT]),
    "keyOff": (C_INT, [C_INT]),
    "newVoice": (C_ULONG, []),
    "deleteVoice": (C_INT, [C_ULONG]),
    "allNotesOff": (None, []),
    "propagateMidi": (None, [C_INT, C_DOUBLE, C_INT, C_INT, C_INT, C_INT]),
    "setVoiceParamValue": (None, [C_CHAR_P, C_ULONG, C_FLOAT]),
    "getVoiceParamValue": (C_FLOAT, [C_CHAR_P, C_ULONG]),
    "destroy": (None, []),
}

LONG_ADDRESS = b"/Meter/" + b"t" * 100000
BAD_BYTES = b"/Meter/\xff\xfe\x80"
OUT = "first index out"  # stands for the engine's parameter count

# (function, arguments, neutral result): called on a live engine, then on a null handle.
HOSTILE_CALLS = [
    ("start", [], False),
    ("stop", [], None),
    ("isRunning", [], False),
    ("getCPULoad", [], 0.0),
    ("getScreenColor", [], -1),
    ("getParamValue", [None], 0.0),
    ("getParamValue", [b"/Meter/x"], 0.0),
    ("getParamValue", [LONG_ADDRESS], 0.0),
    ("getParamValue", [BAD_BYTES], 0.0),
    ("getParamIndex", [None], -1),
    ("getParamIndex", [b"/Meter/x"], -1),
    ("getParamIndex", [LONG_ADDRESS], -1),
    ("getParamIndex", [BAD_BYTES], -1),
    ("setParamValue", [None, 1.0], None),
    ("setParamValue", [b"/Meter/x", 1.0], None),
    ("getParamIdValue", [-1], 0.0),
    ("getParamIdValue", [OUT], 0.0),
    ("getParamIdValue", [INT_MAX], 0.0),
    ("setParamIdValue", [-1, 1.0], None),
    ("setParamIdValue", [INT_MIN, 1.0], None),
    ("getParamAddress", [-1], b""),
    ("getParamAddress", [OUT], b""),
    ("propagateAcc", [-1, 10.0], None),
    ("propagateGyr", [3, 10.0], None),
    ("setAccConverter", [OUT, -1, 0, -1.0, 0.0, 1.0], None),
    ("setAccConverter", [0, 3, 0, -1.0, 0.0, 1.0], None),
    ("setAccConverter", [0, 1, 4, -1.0, 0.0, 1.0], None),
    ("setGyrConverter", [-1, 0, 0, -1.0, 0.0, 1.0], None),
    ("setGyrConverter", [1, 0, -1, -1.0, 0.0, 1.0], None),
]

# With a null handle only: calls whose answer an engine gives otherwise.
NULL_HANDLE_CALLS = [
    ("getJSONUI", [], b""),
    ("getJSONMeta", [], b""),
    ("getParamsCount", [], 0),
    ("getParamAddress", [0], b""),
    ("getParamIdValue", [0], 0.0),
    ("setParamIdValue", [0, 1.0], None),
    ("propagateAcc", [0, 1.0], None),
    ("setAccConverter", [0, 0, 0, -1.0, 0.0, 1.0], None),
    ("keyOn", [60, 100], 0),
    ("keyOff", [60], 0),
    ("newVoice", [], 0),
    ("deleteVoice", [5], 0),
    ("allNotesOff", [], None),
    ("propagateMidi", [3, 0.0, 0x90, 0, 60, 100], None),
    ("setVoiceParamValue", [b"/synth/freq", 5, 1.0], None),
    ("getVoiceParamValue", [b"/synth/freq", 5], 0.0),
    ("destroy", [], None),
]

# Voice handles that name none of a synthesiser's voices, given the handle of a real one.
# Functions that make a handle instead of taking one: the C++ tests give them their hostile names.
HANDLE_MAKERS = {"create"}

MADE_UP_HANDLES = [
    ("none", lambda real: 0),
    ("five", lambda real: 5),
    ("next to a real one", lambda real: real + 1),
    ("largest", lambda real: 2**64 - 1),
]


class HostileInput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.factory = ctypes.CDLL(os.environ["TEST_ENGINE_FACTORY"])
        cls.factory.createTestEngine.restype = C_VOID_P
        cls.factory.createTestSynthEngine.restype = C_VOID_P
        cls.api = ctypes.CDLL(os.environ["DSPMORVA_LIBRARY"])
        for name, (result, arguments) in SIGNATURES.items():
            function = getattr(cls.api, name)
            function.restype = result
            function.argtypes = [C_VOID_P] + arguments

    def call(self, handle, name, arguments, count):
        return getattr(self.api, name)(handle, *[count if a == OUT else a for a in arguments])

    def test_live_engine_gives_neutral_results_and_keeps_every_control(self):
        handle = self.factory.createTestEngine()
        self.assertTrue(handle)
        api = self.api
        try:
            count = api.getParamsCount(handle)
            self.assertEqual(count, 64)
            known = [-float(i) for i in range(count)]
            for name, arguments, neutral in HOSTILE_CALLS:
                with self.subTest(call=name, arguments=[a[:20] if isinstance(a, bytes) else a for a in arguments]):
                    for i, value in enumerate(known):
                        api.setParamIdValue(handle, i, value)
                    self.assertEqual(self.call(handle, name, arguments, count), neutral)
                    self.assertEqual([api.getParamIdValue(handle, i) for i in range(count)], known)
        finally:
            api.destroy(handle)

    def test_made_up_voice_handles_read_neutral_and_touch_no_voice(self):
        api = self.api
        handle = self.factory.createTestSynthEngine()
        self.assertTrue(handle)
        try:
            real = api.newVoice(handle)
            self.assertNotEqual(real, 0)
            api.setVoiceParamValue(handle, b"/synth/freq", real, 330.0)
            for name, made_up in MADE_UP_HANDLES:
                with self.subTest(handle=name):
                    voice = made_up(real)
                    api.setVoiceParamValue(handle, b"/synth/freq", voice, 99.0)
                    self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", voice), 0.0)
                    self.assertEqual(api.deleteVoice(handle, voice), 0)
                    self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", real), 330.0)
            self.assertEqual(api.getVoiceParamValue(handle, None, real), 0.0)
            self.assertEqual(api.deleteVoice(handle, real), 1)
        finally:
            api.destroy(handle)

    def test_null_handle_gives_neutral_results(self):
        for name, arguments, neutral in HOSTILE_CALLS + NULL_HANDLE_CALLS:
            with self.subTest(call=name, arguments=[a[:20] if isinstance(a, bytes) else a for a in arguments]):
                self.assertEqual(self.call(None, name, arguments, 64), neutral)

    def test_every_flat_function_the_library_exports_is_in_the_table(self):
        # The plain C names among the library's exported functions are the flat functions.
        out = subprocess.run(["nm", "-D", "--defined-only", os.environ["DSPMORVA_LIBRARY"]],
                             capture_output=True, text=True, check=True).stdout
        exported = {f[2] for f in (line.split() for line in out.splitlines())
                    if len(f) == 3 and f[1] == "T" and not f[2].startswith("_")}
        self.assertEqual(set(SIGNATURES) | HANDLE_MAKERS, exported)
        called = {name for name, _, _ in HOSTILE_CALLS + NULL_HANDLE_CALLS}
        self.assertEqual(called | HANDLE_MAKERS, exported)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2))
