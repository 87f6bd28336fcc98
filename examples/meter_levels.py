#!/usr/bin/env python3
"""The level meter from Python through the flat functions, with ctypes: creates the meter on JACK,
starts it, prints the 64 levels in channel order every half second for two seconds, stops it and
destroys it.
    meter_levels.py [CLIENT_NAME]        (default: the meter's own name, peakwatch)
"""
import ctypes
import sys
import time

api = ctypes.CDLL("libdspmorva_c.so.1")
api.create.restype = ctypes.c_void_p
api.create.argtypes = [ctypes.c_char_p, ctypes.c_bool]
for name in ("start", "stop", "destroy", "getParamsCount"):
    getattr(api, name).argtypes = [ctypes.c_void_p]
api.start.restype = ctypes.c_bool
api.getParamAddress.restype = ctypes.c_char_p
api.getParamAddress.argtypes = [ctypes.c_void_p, ctypes.c_int]
api.getParamIdValue.restype = ctypes.c_float
api.getParamIdValue.argtypes = [ctypes.c_void_p, ctypes.c_int]

meter = api.create(sys.argv[1].encode() if len(sys.argv) > 1 else None, False)
if not meter:
    sys.exit("meter_levels.py: no JACK client could be opened")
try:
    if not api.start(meter):
        sys.exit("meter_levels.py: the meter does not start")
    # Indices follow the addresses' order ("/Meter/0/...", "/Meter/1/...", "/Meter/10/..."), not
    # the channels': the channel is the number after "/Meter/".
    index_of_channel = {int(api.getParamAddress(meter, i).split(b"/")[2]): i
                        for i in range(api.getParamsCount(meter))}
    for reading in range(1, 5):
        time.sleep(0.5)
        levels = (api.getParamIdValue(meter, index_of_channel[channel]) for channel in range(64))
        print(f"{reading * 0.5:.1f} s:", " ".join(f"{level:.1f}" for level in levels), flush=True)
    api.stop(meter)
finally:
    api.destroy(meter)
