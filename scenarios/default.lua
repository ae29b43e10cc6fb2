-- The default road through the stand-in host: the modules are created and
-- initialised before this runs and released after it.
host.server_time(1342665015)

-- The core: entering an instance map asks for the personal world (43 08);
-- a monster-free frame posts nothing; a countdown is shown and refreshed;
-- the generic icon slot gets its tip; leaving clears the map group.
host.enter_map(40050001)
host.frames(1, 16)
host.message(118, "\0\0\1\1" .. string.char(30, 0, 0, 0) .. string.rep("\0", 73))
host.frames(70, 16)
host.tip(1207, 0)
host.leave_map(40050001)

-- A customized message reported as sent shows its tip and plays its effect
-- on the player; the script resets the personal-world timer.
host.message(160, "\0\0\1")
lua_PWorld_ReSetPWorldTimer()
