# The stress hunt of bench/stress_bench.cpp, built the way a Godot 3 developer would build it, to
# time a general-purpose engine on the same scene. All the scene's data comes from our side
# (`stress_bench --export-peer DIR` writes stress_scene.json): the terrain heights, the navigation
# polygons our bake made, every route, flight path, the jeep's loop and the player's circle.
#
# Built at start:
# - the terrain: a HeightMapShape on a StaticBody (Godot's default 3D physics in 3.2 is Bullet,
#   kept), and a Navigation with our baked polygons as its NavigationMesh. Godot 3.2 bakes
#   navigation meshes only in the editor ("not supported in Godot 3.2 or below" in game), and
#   handing it our polygons gives both sides the very same mesh; Godot winds them the other way.
# - 100 walking creatures, each a KinematicBody with a standing capsule and its own script
#   (creature.gd) that follows a path from Navigation.get_simple_path at its speed;
# - 10 flyers: a Path with the same closed curve, a PathFollow turned along it and a Tween
#   running it at 12 m/s, a KinematicBody with a box under it;
# - the jeep, a KinematicBody with a box following its six-point loop like a creature.
# These bodies are hit zones on a layer of their own that collides with nothing, as our
# colliders without a rigid body take part in no contacts.
#
# Every physics frame (fixed 60 Hz), in this node's _physics_process, before the creatures':
# - the player's point moves along its circle;
# - the 30 chasers get a new path to the player. Godot 3.2 has no path corridor to slide and no
#   crowd: a new destination is a new get_simple_path. Ours sets the chasers' destination every
#   frame, so this does too (--replan-frames=N plans every N frames instead, to show the share);
# - a walker within 2 m of its route point, or the jeep within 3 m of its next one, plans to the
#   next point (ours: SetDestination at the same moments);
# - one gun ray from the eye and one sight ray from the eye to each of the 110 creatures,
#   through PhysicsDirectSpaceState.intersect_ray, every layer (ours: Physics::Raycast).
# Then each creature moves along its path (no avoidance, no acceleration: Godot 3.2 has none),
# the tweens advance the flyers, and Bullet steps.
#
# --rays=0 leaves the rays out, as ours does with rays:0.
#
# Timing: the wall time of --frames=N physics frames after the same 120 warm-up frames, measured
# here with OS.get_ticks_usec, printed as one JSON line starting "PEER ".
extends Spatial

const Creature = preload("res://creature.gd")

var data: Dictionary
var nav: Navigation
var heights: PoolRealArray
var res := 0
var cell := 1.0
var origin := Vector3()

var walkers := []  # creature.gd bodies, chasers first
var targets := []  # every creature, for the sight rays
var jeep: KinematicBody

var t := 0.0
var frame := 0
var rays := 0
var hits := 0
var timed_frames := 1200
var replan_frames := 1
var cast_rays := true
var warm_up := 0
var started_usec := 0
var player: Dictionary  # circle, rate, eyeHeight
var ray: Dictionary  # gunRange, aimDip, sightHeight


func _ready():
	var path := ""
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--data="):
			path = arg.substr(7)
		elif arg.begins_with("--frames="):
			timed_frames = max(1, int(arg.substr(9)))
		elif arg.begins_with("--replan-frames="):
			replan_frames = max(1, int(arg.substr(16)))
		elif arg == "--rays=0":
			cast_rays = false  # as ours with rays:0, to show the rays' share
	if path == "" or not _load(path):
		printerr("stress peer: give --data=FILE (stress_bench --export-peer DIR writes it)")
		get_tree().quit(2)
		return
	Engine.iterations_per_second = int(round(1.0 / float(data.step)))
	warm_up = int(data.warmUpFrames)
	player = data.player
	ray = data.rays
	_build_terrain()
	_build_navigation()
	_build_creatures()
	_build_flyers()
	_build_jeep()
	_check_paths()


func _load(path: String) -> bool:
	var f := File.new()
	if f.open(path, File.READ) != OK:
		printerr("stress peer: cannot read ", path)
		return false
	var parsed := JSON.parse(f.get_as_text())
	f.close()
	if parsed.error != OK:
		printerr("stress peer: ", path, " line ", parsed.error_line, ": ", parsed.error_string)
		return false
	if typeof(parsed.result) != TYPE_DICTIONARY:
		printerr("stress peer: ", path, " is not a JSON object")
		return false
	data = parsed.result
	for key in ["step", "warmUpFrames", "terrain", "navmesh", "creatures", "flyers", "jeep", "player", "rays"]:
		if not data.has(key):
			printerr("stress peer: ", path, " has no '", key, "'")
			return false
	return true


static func vec(a) -> Vector3:
	return Vector3(a[0], a[1], a[2])


# Ground height at (x, z), bilinear over the height grid.
func ground(x: float, z: float) -> float:
	var gx := (x - origin.x) / cell
	var gz := (z - origin.z) / cell
	var ix := int(clamp(floor(gx), 0, res - 2))
	var iz := int(clamp(floor(gz), 0, res - 2))
	var fx := gx - ix
	var fz := gz - iz
	var i := iz * res + ix
	var a: float = lerp(heights[i], heights[i + 1], fx)
	var b: float = lerp(heights[i + res], heights[i + res + 1], fx)
	return lerp(a, b, fz)


func _build_terrain():
	var terrain: Dictionary = data.terrain
	res = int(terrain.resolution)
	cell = float(terrain.cell)
	origin = vec(terrain.origin)
	heights = PoolRealArray(terrain.heights)
	var shape := HeightMapShape.new()
	shape.map_width = res
	shape.map_depth = res
	shape.map_data = heights
	var body := StaticBody.new()
	body.name = "Terrain"
	var cs := CollisionShape.new()
	cs.shape = shape
	# The shape is centred on its node with one unit between samples.
	var half := (res - 1) * cell * 0.5
	cs.transform = Transform(Basis().scaled(Vector3(cell, 1, cell)), origin + Vector3(half, 0, half))
	body.add_child(cs)
	add_child(body)


func _build_navigation():
	nav = Navigation.new()
	nav.name = "Navigation"
	var mesh := NavigationMesh.new()
	var verts := PoolVector3Array()
	for v in data.navmesh.vertices:
		verts.append(vec(v))
	mesh.set_vertices(verts)
	for p in data.navmesh.polygons:
		var ids := PoolIntArray(p)
		ids.invert()  # Recast's winding is the reverse of Godot's
		mesh.add_polygon(ids)
	var instance := NavigationMeshInstance.new()
	instance.navmesh = mesh
	nav.add_child(instance)
	add_child(nav)


# Hit zones, as ours are: rays see them, but they take part in no contacts (a layer of their
# own, looking for nothing), or Bullet would collide every bunched pair each step.
func _creature_body(shape: Shape, centre: Transform) -> KinematicBody:
	var body := KinematicBody.new()
	body.collision_layer = 2
	body.collision_mask = 0
	var cs := CollisionShape.new()
	cs.shape = shape
	cs.transform = centre
	body.add_child(cs)
	return body


func _build_creatures():
	var herd: Dictionary = data.creatures
	var r := float(herd.radius)
	var h := float(herd.height)
	var capsule := CapsuleShape.new()
	capsule.radius = r
	capsule.height = h - 2 * r  # Godot's height leaves out the caps
	# Godot's capsule lies along z: stand it up, its foot at the body's origin.
	var standing := Transform(Basis(Vector3.RIGHT, PI / 2), Vector3(0, h / 2, 0))
	var i := 0
	for w in herd.walkers:
		var body := _walking_body("Creature_%d" % i, capsule, standing, w, float(herd.arrival), bool(w.chaser))
		walkers.append(body)
		targets.append(body)
		i += 1


# A creature or the jeep on its route, heading for the first point.
func _walking_body(
	name: String, shape: Shape, centre: Transform, walker: Dictionary, arrival: float, chases: bool
) -> KinematicBody:
	var body := _creature_body(shape, centre)
	body.set_script(Creature)
	body.name = name
	add_child(body)
	body.setup(self, vec(walker.start), float(walker.speed), chases)
	for p in walker.route:
		body.route.append(vec(p))
	body.arrival = arrival
	body.head_for(body.route[0])
	return body


func _box(size) -> BoxShape:
	var box := BoxShape.new()
	box.extents = vec(size) * 0.5
	return box


func _build_flyers():
	var flock: Dictionary = data.flyers
	var box := _box(flock.box)
	var i := 0
	for f in flock.paths:
		var points := []
		for p in f.points:
			points.append(vec(p))
		var n := points.size()
		var curve := Curve3D.new()
		# Our curve is a centripetal Catmull-Rom; these points are evenly spaced on a circle, where
		# that is the uniform one, which is this Bezier curve exactly.
		for k in range(n + 1 if f.closed else n):
			var prev: Vector3 = points[(k - 1 + n) % n] if f.closed or k > 0 else points[0]
			var next: Vector3 = points[(k + 1) % n] if f.closed or k < n - 1 else points[n - 1]
			var handle := (next - prev) / 6.0
			curve.add_point(points[k % n], -handle, handle)
		var path := Path.new()
		path.name = "Flight_%d" % i
		path.curve = curve
		var follow := PathFollow.new()
		follow.rotation_mode = PathFollow.ROTATION_ORIENTED
		follow.loop = true
		var body := _creature_body(box, Transform())
		body.name = "Flyer_%d" % i
		follow.add_child(body)
		path.add_child(follow)
		var tween := Tween.new()
		tween.playback_process_mode = Tween.TWEEN_PROCESS_PHYSICS
		tween.repeat = true
		path.add_child(tween)
		add_child(path)
		tween.interpolate_property(follow, "unit_offset", 0.0, 1.0, curve.get_baked_length() / float(f.speed))
		tween.start()
		targets.append(body)
		i += 1


func _build_jeep():
	var car: Dictionary = data.jeep
	jeep = _walking_body("Jeep", _box(car.box), Transform(), car, float(car.arrival), false)


# Our path lengths over the same polygons: a mesh that linked up differently would show here.
func _check_paths():
	var worst := 0.0
	for c in data.get("pathChecks", []):
		var path := nav.get_simple_path(vec(c.from), vec(c.to), true)
		var length := 0.0
		for k in range(1, path.size()):
			length += path[k].distance_to(path[k - 1])
		worst = max(worst, abs(length - float(c.length)) / float(c.length))
	if worst > 0.05:
		printerr("stress peer: paths differ from ours by up to %d%%" % int(worst * 100))
	print("stress peer: paths within %.1f%% of ours" % (worst * 100))


func player_at(time: float) -> Vector3:
	var x := float(player.circle) * cos(time * float(player.rate))
	var z := float(player.circle) * sin(time * float(player.rate))
	return Vector3(x, ground(x, z), z)


func _physics_process(delta: float):
	if frame == warm_up:
		started_usec = OS.get_ticks_usec()
	elif frame == warm_up + timed_frames:
		_report(OS.get_ticks_usec() - started_usec)
		return
	frame += 1
	t += delta
	var feet := player_at(t)
	var replan := frame % replan_frames == 0
	for w in walkers:
		if w.chaser:
			if replan:
				w.head_for(feet)
		elif w.feet().distance_to(w.route[w.next]) < w.arrival:
			w.next = (w.next + 1) % w.route.size()
			w.head_for(w.route[w.next])
	if jeep.feet().distance_to(jeep.route[jeep.next]) < jeep.arrival:
		jeep.next = (jeep.next + 1) % jeep.route.size()
		jeep.head_for(jeep.route[jeep.next])
	if not cast_rays:
		return
	var space := get_world().direct_space_state
	var eye := feet + Vector3(0, float(player.eyeHeight), 0)
	var aim := Vector3(cos(t), float(ray.aimDip), sin(t)).normalized()
	if not space.intersect_ray(eye, eye + aim * float(ray.gunRange)).empty():
		hits += 1
	rays += 1
	var lift := Vector3(0, float(ray.sightHeight), 0)
	for o in targets:
		var to: Vector3 = o.global_transform.origin + lift
		if eye.distance_to(to) < 1e-3:
			continue
		if not space.intersect_ray(eye, to).empty():
			hits += 1
		rays += 1


func _report(usec: int):
	var line := {
		"engine": "godot " + Engine.get_version_info().string,
		"physics": PhysicsServer.get_class(),
		"frames": timed_frames,
		"usPerFrame": float(usec) / timed_frames,
		"raysPerFrame": float(rays) / frame,
		"rays": cast_rays,
		"hitsPerFrame": float(hits) / frame,
		"replanFrames": replan_frames,
		"creatures": targets.size(),
	}
	print("PEER ", to_json(line))
	set_physics_process(false)
	get_tree().quit()
