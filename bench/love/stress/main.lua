-- The sprite stress scene of bench/sprite_stress.sh, for the peer engine:
--   love bench/love/stress N [FIRST LAST]
-- N balls, each the same 32 × 32 image, start where the runner's stress
-- game puts them (the same generator), get the same speeds, bounce off the
-- same edges (the test before the move, as the runner's step event runs
-- before its motion), and the mean frame time over frames 60-360 is
-- printed the same way before the game quits.
local W, H, SIZE = 1280, 720, 32
local FIRST, LAST = 60, 360

local balls = {}
local image
local frame, start = 0, 0

-- 32 × 32: a disc in a warm colour with a darker rim, clear corners.
local function ballImage()
    local data = love.image.newImageData(SIZE, SIZE)
    data:mapPixel(function(x, y)
        local dx, dy = 2 * x + 1 - SIZE, 2 * y + 1 - SIZE
        local d2 = dx * dx + dy * dy
        if d2 <= 26 * 26 then return 1, 0xB0 / 255, 0x30 / 255, 1 end
        if d2 <= 31 * 31 then return 0xA0 / 255, 0x40 / 255, 0x10 / 255, 1 end
        return 0, 0, 0, 0
    end)
    return love.graphics.newImage(data)
end

function love.load(arg)
    io.stdout:setvbuf("no")
    local n = tonumber(arg[1] or "1000")
    FIRST = tonumber(arg[2] or FIRST)
    LAST = tonumber(arg[3] or LAST)
    image = ballImage()
    -- The minimal standard generator: exact in doubles.
    local seed = 12345
    local function nextIn(range)
        seed = seed * 16807 % 2147483647
        return seed % range
    end
    for k = 1, n do
        local x = nextIn(W - SIZE)
        local y = nextIn(H - SIZE)
        balls[k] = {
            x = x, y = y,
            vx = (1 + x % 3) * (1 - 2 * (y % 2)),
            vy = (1 + y % 3) * (1 - 2 * (x % 2)),
        }
    end
end

function love.update()
    for k = 1, #balls do
        local b = balls[k]
        if b.x < 0 or b.x > W - SIZE then b.vx = -b.vx end
        if b.y < 0 or b.y > H - SIZE then b.vy = -b.vy end
        b.x = b.x + b.vx
        b.y = b.y + b.vy
    end
    frame = frame + 1
    if frame == FIRST then
        start = love.timer.getTime()
    elseif frame == LAST then
        print(string.format("mean frame ms: %.3f", (love.timer.getTime() - start) * 1000 / (LAST - FIRST)))
        love.event.quit()
    end
end

function love.draw()
    for k = 1, #balls do
        local b = balls[k]
        love.graphics.draw(image, b.x, b.y)
    end
end
