-- A window of the game's size (PEER_WIDTH x PEER_HEIGHT), no vsync: frames are paced in main.lua
-- as the game paces its own.
function love.conf(t)
    t.identity = "dressup-peer"
    t.window.title = "peer"
    t.window.width = tonumber(os.getenv("PEER_WIDTH") or "1080")
    t.window.height = tonumber(os.getenv("PEER_HEIGHT") or "1920")
    t.window.vsync = 0
    t.window.highdpi = false
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
