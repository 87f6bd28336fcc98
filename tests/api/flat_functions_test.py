"""Calls the flat functions from another language, by their plain names, through ctypes."""
import ctypes
import json
import os
import sys
import unittest


class FlatFunctions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The factory links the runtime's library; the flat functions come in their own library.
        cls.factory = ctypes.CDLL(os.environ["TEST_ENGINE_FACTORY"])
        cls.api = ctypes.CDLL(os.environ["DSPMORVA_LIBRARY"])
        cls.factory.createTestEngine.restype = ctypes.c_void_p
        api = cls.api
        api.getParamsCount.argtypes = [ctypes.c_void_p]
        api.getJSONUI.argtypes = [ctypes.c_void_p]
        api.getJSONUI.restype = ctypes.c_char_p
        api.getParamAddress.argtypes = [ctypes.c_void_p, ctypes.c_int]
        api.getParamAddress.restype = ctypes.c_char_p
        api.getParamIdValue.argtypes = [ctypes.c_void_p, ctypes.c_int]
        api.getParamIdValue.restype = ctypes.c_float
        api.setParamIdValue.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_float]
        api.getParamValue.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        api.getParamValue.restype = ctypes.c_float
        api.destroy.argtypes = [ctypes.c_void_p]
        cls.factory.createTestSynthEngine.restype = ctypes.c_void_p
        api.keyOn.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        api.keyOn.restype = ctypes.c_ulong
        api.keyOff.argtypes = [ctypes.c_void_p, ctypes.c_int]
        api.deleteVoice.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        api.setVoiceParamValue.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_ulong, ctypes.c_float]
        api.getVoiceParamValue.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_ulong]
        api.getVoiceParamValue.restype = ctypes.c_float
        api.propagateMidi.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_double] + [ctypes.c_int] * 4

    def test_reads_the_meter_through_a_handle(self):
        api = self.api
        handle = self.factory.createTestEngine()
        self.assertTrue(handle)
        try:
            self.assertEqual(api.getParamsCount(handle), 64)
            ui = json.loads(api.getJSONUI(handle).decode())
            self.assertEqual(ui["ui"][0]["label"], "Meter")
            address = api.getParamAddress(handle, 2)
            self.assertTrue(address.startswith(b"/Meter/10/0x"), address)
            api.setParamIdValue(handle, 2, -33.5)
            self.assertEqual(api.getParamIdValue(handle, 2), -33.5)
            self.assertEqual(api.getParamValue(handle, address), -33.5)
            self.assertEqual(api.getParamIdValue(handle, 64), 0.0)
            self.assertEqual(api.getParamAddress(handle, -1), b"")
        finally:
            api.destroy(handle)

    def test_plays_voices_through_a_handle(self):
        api = self.api
        handle = self.factory.createTestSynthEngine()
        self.assertTrue(handle)
        try:
            voice = api.keyOn(handle, 69, 127)
            self.assertNotEqual(voice, 0)
            self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", voice), 440.0)
            api.setVoiceParamValue(handle, b"/synth/freq", voice, 330.0)
            self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", voice), 330.0)
            self.assertEqual(api.keyOff(handle, 69), 1)
            self.assertEqual(api.getVoiceParamValue(handle, b"/synth/gate", voice), 0.0)
            api.propagateMidi(handle, 3, 0.0, 0x90, 0, 60, 100)
            self.assertEqual(api.deleteVoice(handle, voice), 1)
            # A handle that names none of the engine's voices is never followed.
            for made_up in (0, 12345, voice + 8):
                api.setVoiceParamValue(handle, b"/synth/freq", made_up, 99.0)
                self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", made_up), 0.0)
                self.assertEqual(api.deleteVoice(handle, made_up), 0)
            self.assertEqual(api.getVoiceParamValue(handle, b"/synth/freq", voice), 330.0)
        finally:
            api.destroy(handle)

    def test_the_meter_plays_no_notes(self):
        api = self.api
        handle = self.factory.createTestEngine()
        try:
            self.assertEqual(api.keyOn(handle, 60, 100), 0)
            self.assertEqual(api.keyOff(handle, 60), 0)
            self.assertEqual(api.deleteVoice(handle, 5), 0)
        finally:
            api.destroy(handle)

    def test_destroy_of_null_does_nothing(self):
        self.api.destroy(None)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2))
