-- The default road through the stand-in host: the modules are created and
-- initialised before this runs and released after it.
host.server_time(1342665015)
host.frames(1, 16)

-- The core: a customized message reported as sent shows its tip and plays
-- its effect on the player; the script resets the personal-world timer.
host.message(160, "\0\0\1")
lua_PWorld_ReSetPWorldTimer()
