-- The default road through the stand-in host: the modules are created and
-- initialised before this runs and released after it.
host.server_time(1342665015)
host.frames(1, 16)
