-- The stress scene's window: 1280 × 720, vertical sync off, no sound.
function love.conf(t)
    t.identity = "sprite_stress"
    t.window.title = "Sprite stress"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
